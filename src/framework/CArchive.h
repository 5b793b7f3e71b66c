#pragma once
// What a document's Serialize is handed: whether it loads or stores, and the file's path. The
// documents of this program read their files themselves, so no stream is carried.
#include "platform/CString.h"

class CArchive {
public:
    enum Mode { load = 1, store = 0 };

    CArchive(const CString& path, Mode mode) : path_(path), mode_(mode) {}

    bool IsLoading() const { return mode_ == load; }
    bool IsStoring() const { return mode_ == store; }
    const CString& GetFilePath() const { return path_; }

private:
    CString path_;
    Mode mode_;
};
