#pragma once
// The named record of the room-acoustic computation: 34 matrix fields, of which the group
// record (sgrps), the flag record (sflags) and the limit record (tlims) each fill their own.
#include <memory>
#include <string>
#include <vector>

#include "mlib/M.h"

class mainjit_type {
public:
    // A fresh record: every field empty, `name` the variable name it is shown under.
    explicit mainjit_type(std::string name = std::string());
    // Copies the name and the fields (not the further elements of a record array).
    mainjit_type(const mainjit_type& other);
    // Copies the fields; the name stays.
    mainjit_type& operator=(const mainjit_type& other);
    mainjit_type(mainjit_type&&) noexcept = default;
    mainjit_type& operator=(mainjit_type&&) noexcept = default;
    ~mainjit_type() = default;

    static const char* className() { return "mainjit_type"; }
    const std::string& name() const { return name_; }

    // Element x of a record array (x + 0.5 truncated): 1 is the record itself; a larger index
    // grows the array with records of the same name. An index of 0 or below raises MatrixError
    // "mainjit_type_struct: non-positive index" ("...: out of memory" when growing fails).
    mainjit_type& element(double x);
    // The number of elements (1 for a single record).
    int elementCount() const { return 1 + static_cast<int>(more_.size()); }

    // Writes the record as the runtime lists variables: the name with " (structure)" (or each
    // element with "(k) (structure array)"), then "  field = " and the field's value per field.
    void display() const;

    // The fields, in their declaration order.
    mlib::M<double> decays;
    mlib::M<double> decaysettings;
    mlib::M<double> dtsti;
    mlib::M<double> energies;
    mlib::M<double> energysettings;
    mlib::M<double> etiacci;
    mlib::M<double> etlfi;
    mlib::M<double> etmi;
    mlib::M<double> etmi2;
    mlib::M<double> etsi;
    mlib::M<double> etsti;
    mlib::M<double> iacc;
    mlib::M<double> iaccasettings;
    mlib::M<double> iaccesettings;
    mlib::M<double> iacclsettings;
    mlib::M<double> iaccsettings;
    mlib::M<double> lateral;
    mlib::M<double> laterale;
    mlib::M<double> lateralesettings;
    mlib::M<double> lateralsettings;
    mlib::M<double> ltiacci;
    mlib::M<double> ltlgi;
    mlib::M<double> ltsti;
    mlib::M<double> ndecaysettings;
    mlib::M<double> niaccsettings;
    mlib::M<double> rasti;
    mlib::M<double> rastisettings;
    mlib::M<double> stage;
    mlib::M<double> stagesettings;
    mlib::M<double> sti;
    mlib::M<double> stisettings;
    mlib::M<double> stlfi;
    mlib::M<double> strength;
    mlib::M<double> strengthsettings;

    static constexpr int kFieldCount = 34;
    // Field k (0-based, declaration order) and its name.
    mlib::M<double>& field(int k);
    const mlib::M<double>& field(int k) const;
    static const char* fieldName(int k);

private:
    void copyFields(const mainjit_type& other);
    void displayFields() const;

    std::string name_;
    std::vector<std::unique_ptr<mainjit_type>> more_;   // elements 2, 3, ... (null until used)
};
