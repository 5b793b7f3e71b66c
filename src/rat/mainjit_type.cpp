/*
 * A record of matrix fields that can also serve as a 1-based record array. field(k) maps the
 * numbers 0 to kFieldCount - 1 onto the members in the same order as kFieldNames, so copying and
 * display simply loop over numbers. Element 1 is the record itself; later elements are owned
 * pointers in more_, created on demand with the same name.
 */
#include "rat/mainjit_type.h"

#include <cmath>
#include <new>

#include "mlib/File.h"
#include "mlib/MatrixError.h"
#include "mlib/Text.h"

using mlib::M;

namespace {

// Must list the names in exactly the order of the pointer table in field(); if the two orders
// differ, display labels fields wrongly.
const char* const kFieldNames[mainjit_type::kFieldCount] = {
    "decays",          "decaysettings",   "dtsti",           "energies",        "energysettings",
    "etiacci",         "etlfi",           "etmi",            "etmi2",           "etsi",
    "etsti",           "iacc",            "iaccasettings",   "iaccesettings",   "iacclsettings",
    "iaccsettings",    "lateral",         "laterale",        "lateralesettings", "lateralsettings",
    "ltiacci",         "ltlgi",           "ltsti",           "ndecaysettings",  "niaccsettings",
    "rasti",           "rastisettings",   "stage",           "stagesettings",   "sti",
    "stisettings",     "stlfi",           "strength",        "strengthsettings",
};

}  // namespace

mainjit_type::mainjit_type(std::string name) : name_(std::move(name)) {}

// Copies the name and the fields but not more_, so the copy holds only element 1.
mainjit_type::mainjit_type(const mainjit_type& other) : name_(other.name_) { copyFields(other); }

mainjit_type& mainjit_type::operator=(const mainjit_type& other)
{
    // Assignment copies fields only; the target keeps its own name and its further elements.
    if (this != &other)
        copyFields(other);
    return *this;
}

void mainjit_type::copyFields(const mainjit_type& other)
{
    for (int k = 0; k < kFieldCount; ++k)
        field(k) = other.field(k);
}

M<double>& mainjit_type::field(int k)
{
    // Reuses the const lookup; casting constness away is valid because the members themselves are
    // not const.
    return const_cast<M<double>&>(static_cast<const mainjit_type&>(*this).field(k));
}

const M<double>& mainjit_type::field(int k) const
{
    const M<double>* const fields[kFieldCount] = {
        &decays,        &decaysettings, &dtsti,          &energies,         &energysettings,  &etiacci,
        &etlfi,         &etmi,          &etmi2,          &etsi,             &etsti,           &iacc,
        &iaccasettings, &iaccesettings, &iacclsettings,  &iaccsettings,     &lateral,         &laterale,
        &lateralesettings, &lateralsettings, &ltiacci,   &ltlgi,            &ltsti,           &ndecaysettings,
        &niaccsettings, &rasti,         &rastisettings,  &stage,            &stagesettings,   &sti,
        &stisettings,   &stlfi,         &strength,       &strengthsettings,
    };
    if (k < 0 || k >= kFieldCount)
        mlib::error("mainjit_type: no such field");
    return *fields[k];
}

const char* mainjit_type::fieldName(int k)
{
    if (k < 0 || k >= kFieldCount)
        mlib::error("mainjit_type: no such field");
    return kFieldNames[k];
}

mainjit_type& mainjit_type::element(double x)
{
    // Rounds half up: 2.4 gives 2 and 2.5 gives 3, while -0.6 gives 0, and 0 or NaN raise the
    // error below.
    const double idx = std::trunc(x + 0.5);
    if (!(idx > 0))
        mlib::error("mainjit_type_struct: non-positive index");
    if (idx == 1)
        return *this;
    if (idx > 1e9)
        mlib::error("mainjit_type_struct: out of memory");
    try {
        // Element idx lives at more_[idx - 2]; e.g. element(5) on a fresh record resizes more_ to
        // 4 and creates only slot 3, leaving the others null.
        const size_t slot = static_cast<size_t>(idx) - 2;
        if (slot >= more_.size())
            more_.resize(slot + 1);
        if (!more_[slot])
            more_[slot] = std::make_unique<mainjit_type>(name_);
        return *more_[slot];
    } catch (const std::bad_alloc&) {
        mlib::error("mainjit_type_struct: out of memory");
    } catch (const std::length_error&) {
        mlib::error("mainjit_type_struct: out of memory");
    }
    return *this;   // not reached: error() throws
}

void mainjit_type::displayFields() const
{
    for (int k = 0; k < kFieldCount; ++k) {
        mlib::fprintf(1.0, "  %s = ", kFieldNames[k]);
        mlib::disp(field(k));
    }
}

void mainjit_type::display() const
{
    if (more_.empty()) {
        mlib::fprintf(1.0, "%s (structure)\n", name_);
        displayFields();
        return;
    }
    for (int e = 1; e <= elementCount(); ++e) {
        // Slots never asked for are null and are shown with a fresh record's fields.
        const mainjit_type* rec = e == 1 ? this : more_[static_cast<size_t>(e) - 2].get();
        mlib::fprintf(1.0, "%s(%d) (structure array)\n", name_, e);
        if (rec)
            rec->displayFields();
        else
            mainjit_type(name_).displayFields();
    }
}
