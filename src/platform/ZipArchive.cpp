/*
 * Wraps libzip to write, list and unpack archives, turning each failure into text in the caller's
 * error string and a false result. Write adds each entry as a file source and leaves reading and
 * compressing to zip_close, where the caller's Progress is reached through a shared ProgressState
 * and can cancel. ExtractAll lists the archive through List, refuses unsafe names and links before
 * touching the disk, then reopens it and copies each entry by index in stored order. Handles sit
 * in ArchivePtr so early returns discard them.
 */
#include "platform/ZipArchive.h"

#include <zip.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

// Shared by one zip_close's progress and cancel callbacks: once Progress returns false, cancelled
// stays set and onCancel makes libzip stop.
struct ProgressState {
    const ZipArchive::Progress* progress = nullptr;
    bool cancelled = false;
};

void onProgress(zip_t*, double fraction, void* ud)
{
    auto* state = static_cast<ProgressState*>(ud);
    if (!state->cancelled && state->progress && *state->progress && !(*state->progress)(fraction))
        state->cancelled = true;
}

int onCancel(zip_t*, void* ud) { return static_cast<ProgressState*>(ud)->cancelled ? 1 : 0; }

// Turns a libzip error code, as zip_open reports it or zip_fclose returns it, into text.
std::string openErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

struct ArchiveCloser {
    void operator()(zip_t* za) const
    {
        // zip_discard closes without writing, which each failure path relies on.
        if (za)
            zip_discard(za);
    }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

bool isLinkEntry(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    // Unix archivers keep st_mode in the upper 16 bits of the external attributes; other systems'
    // entries, or unreadable attributes, count as no link.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

std::string ZipArchive::NormalizeName(const std::string& name)
{
    std::string out;
    std::string part;
    // A "." part is dropped and "/" follows only a non-empty part, so doubled separators collapse:
    // "a\.\b/" gives "a/b/", a lone "." gives "".
    const auto flush = [&](bool separator) {
        if (part != ".") {
            out += part;
            if (separator && !part.empty())
                out += '/';
        }
        part.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '/' || c == '\\') {
            // A leading separator is kept so that the name still reads as absolute.
            if (i == 0)
                out += '/';
            flush(true);
        } else {
            part += c;
        }
    }
    flush(false);
    return out;
}

bool ZipArchive::IsSafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    // "C:x" is relative to a drive's current folder and "C:\x" absolute: either way not ours.
    if (name.find(':') != std::string::npos)
        return false;
    // Checks each part between separators, the last one too; only a part exactly ".." fails, so
    // "a/../b" is refused while "a..b" passes.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool ZipArchive::Write(const std::string& archivePath, const std::vector<Entry>& entries, const Progress& progress,
                       std::string* error)
{
    if (entries.empty()) {
        setError(error, "there are no files to put into it");
        return false;
    }
    int code = 0;
    // ZIP_EXCL makes an existing file at archivePath an error.
    ArchivePtr za(zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!za) {
        setError(error, openErrorText(code));
        return false;
    }
    std::set<std::string> names;
    for (const Entry& entry : entries) {
        // Duplicate names are caught by exact comparison before libzip sees them.
        if (!names.insert(entry.name).second) {
            setError(error, "the name " + entry.name + " is given twice");
            return false;
        }
        zip_error_t e;
        zip_error_init(&e);
        // Offset 0 and length -1 take the whole file.
        zip_source_t* source = zip_source_file_create(entry.sourcePath.c_str(), 0, -1, &e);
        if (!source) {
            setError(error, entry.sourcePath + ": " + zip_error_strerror(&e));
            zip_error_fini(&e);
            return false;
        }
        zip_error_fini(&e);
        if (zip_file_add(za.get(), entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only on success, so it is freed here on failure.
            zip_source_free(source);
            setError(error, entry.name + ": " + zip_strerror(za.get()));
            return false;
        }
    }
    ProgressState state;
    state.progress = &progress;
    // The callback runs each time the fraction done moves by at least 0.001.
    zip_register_progress_callback_with_state(za.get(), 0.001, onProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(za.get(), onCancel, nullptr, &state);
    // The files are read and compressed here, into a temporary file that replaces nothing until
    // it is complete.
    if (zip_close(za.get()) != 0) {
        setError(error, state.cancelled ? std::string("cancelled") : std::string(zip_strerror(za.get())));
        // Whatever libzip managed to leave is removed with the archive object.
        return false;
    }
    // zip_close has already freed the archive, so the pointer must not discard it again.
    za.release();
    return true;
}

bool ZipArchive::List(const std::string& archivePath, std::vector<Item>& items, std::string* error)
{
    items.clear();
    int code = 0;
    // ZIP_CHECKCONS adds libzip's consistency checks when opening.
    ArchivePtr za(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!za) {
        setError(error, openErrorText(code));
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            setError(error, zip_strerror(za.get()));
            return false;
        }
        Item item;
        item.name = st.name;
        item.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        item.directory = !item.name.empty() && (item.name.back() == '/' || item.name.back() == '\\');
        item.link = isLinkEntry(za.get(), static_cast<zip_uint64_t>(i));
        items.push_back(std::move(item));
    }
    return true;
}

bool ZipArchive::ExtractAll(const std::string& archivePath, const std::string& folder, const Progress& progress,
                            std::vector<std::string>* written, std::string* error)
{
    std::vector<Item> items;
    // Every entry is checked before the archive is reopened for unpacking, so a refusal writes
    // nothing.
    if (!List(archivePath, items, error))
        return false;
    uint64_t total = 0;
    for (const Item& item : items) {
        if (!IsSafeName(item.name)) {
            setError(error, "the entry " + item.name + " would be unpacked outside the folder");
            return false;
        }
        if (item.link) {
            setError(error, "the entry " + item.name + " is a link");
            return false;
        }
        total += item.size;
    }
    int code = 0;
    // Reopened because List closed its own handle; index i matches items[i] since List kept stored
    // order.
    ArchivePtr za(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!za) {
        setError(error, openErrorText(code));
        return false;
    }
    const fs::path base(folder);
    uint64_t done = 0;
    std::vector<char> buffer(1 << 16);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string name = NormalizeName(items[i].name);
        std::error_code ec;
        // An empty normalized name, such as "." alone, names folder itself.
        if (items[i].directory || name.empty()) {
            fs::create_directories(base / name, ec);
            if (ec) {
                setError(error, name + ": " + ec.message());
                return false;
            }
            continue;
        }
        const fs::path target = base / name;
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            setError(error, name + ": " + ec.message());
            return false;
        }
        zip_file_t* zf = zip_fopen_index(za.get(), i, 0);
        if (!zf) {
            setError(error, name + ": " + zip_strerror(za.get()));
            return false;
        }
        // Recorded once the file exists, so a failed entry is in written too and can be removed.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (written && out.is_open())
            written->push_back(name);
        uint64_t got = 0;
        bool ok = out.is_open();
        std::string why = ok ? std::string() : std::string("cannot be written");
        while (ok) {
            const zip_int64_t n = zip_fread(zf, buffer.data(), buffer.size());
            if (n < 0) {
                why = zip_file_strerror(zf);
                ok = false;
                break;
            }
            if (n == 0)
                break;
            out.write(buffer.data(), n);
            if (!out) {
                why = "cannot be written";
                ok = false;
                break;
            }
            got += static_cast<uint64_t>(n);
            done += static_cast<uint64_t>(n);
            // Checked after each chunk of up to 64 KiB; with total 0 Progress is not called here.
            // False ends the copy as "cancelled".
            if (progress && total > 0 && !progress(static_cast<double>(done) / static_cast<double>(total))) {
                why = "cancelled";
                ok = false;
            }
        }
        // The CRC is compared when the whole entry has been read.
        const int closed = zip_fclose(zf);
        // zip_fclose's error code covers a CRC mismatch of the entry just read.
        if (ok && closed != 0) {
            why = openErrorText(closed);
            ok = false;
        }
        // An entry that ends early without a libzip error is caught against its stored size.
        if (ok && got != items[i].size) {
            why = "is shorter than the archive says";
            ok = false;
        }
        // Closing flushes, so a write error may show only now.
        out.close();
        if (ok && !out) {
            why = "cannot be written";
            ok = false;
        }
        if (!ok) {
            setError(error, name + ": " + why);
            return false;
        }
    }
    if (progress)
        progress(1.0);
    return true;
}
