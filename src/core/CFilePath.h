#pragma once
// Holder of one file name. A path is kept to the system's limit of 260 characters with its
// terminator (longer paths are cut); a plain text keeps its whole length; the holder may also
// hold nothing at all.
#include "platform/CString.h"

class CFilePath {
public:
    static constexpr int kMaxPath = 260;

    CFilePath() : held_(true) {}   // the empty text
    explicit CFilePath(const char* path) : held_(true) { if (path) SetPath(path); }   // null: the empty text
    CFilePath(const CFilePath& other) { SetPath(other.GetPathOrNull()); }
    CFilePath& operator=(const CFilePath& other);

    void SetPath(const char* path);     // null: nothing held; cut to kMaxPath - 1 characters
    void SetString(const char* text);   // null: nothing held; kept whole
    bool HasPath() const { return held_; }
    // The held text ("" when nothing is held).
    CString GetPath() const { return text_; }
    const char* GetPathOrNull() const { return held_ ? text_.c_str() : nullptr; }

    // The text after the last dot of the whole path; "" when there is none.
    CString GetExtension() const;
    // Rebuilds the path with the new extension (given with or without its dot).
    void SetExtension(const char* extension);
    // Name and extension without drive and folder; "" when nothing is held.
    CString GetFileName() const;
    // The path cut at its last dot.
    CString GetTitle() const;
    // "...\" + the last depth folder names + the name (and the extension when asked); the bare
    // name for a path without folders. The path's own separator is kept ("\" or "/").
    CString GetShortDisplayPath(int depth, bool withExtension) const;

    // The C run time's split: drive ("X:"), folder with its trailing separator, name, extension
    // with its dot; "\" and "/" both separate.
    static void Split(const CString& path, CString& drive, CString& dir, CString& name, CString& ext);

private:
    CString text_;
    bool held_ = false;
};

// Asks before replacing an existing file, then makes sure the file can be written; true when
// the caller may write it.
bool ConfirmOverwriteAndCreate(const CString& path);
