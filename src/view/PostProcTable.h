#pragma once
// Lines of a post-processing setup as a table: each row has its key, its kind and where its value
// lives (a member of a settings record, or the row itself for values no record holds yet). The
// writer and the reader walk the same rows; the reader compares every key and parses strictly,
// and changes nothing unless every row was read.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CString.h"

class PostProcTable {
public:
    enum class Kind { Int, Bool, Float, Double, String, IntList };
    struct Row {
        CString key;
        Kind kind = Kind::Int;
        // Bound value (one of them), or null: the row keeps its own value below.
        int* i = nullptr;
        bool* b = nullptr;
        double* d = nullptr;
        float* f = nullptr;
        CString* s = nullptr;
        std::vector<int>* list = nullptr;
        // A list line may instead be bound to a record's own array: flags (true only for 1) or
        // integers held to [low, high].
        bool* flags = nullptr;
        int* ints = nullptr;
        int low = 0, high = 0;
        int count = 0;   // values of an IntList line, each followed by a TAB
        long long ownInt = 0;
        double ownDouble = 0;
        CString ownString;
        std::vector<int> ownList;
    };

    PostProcTable& Int(const CString& key, int* bound, long long fallback = 0);
    PostProcTable& Bool(const CString& key, bool* bound, bool fallback = false);
    PostProcTable& Float(const CString& key, double* bound, double fallback = 0);
    PostProcTable& Float(const CString& key, float* bound);
    PostProcTable& Double(const CString& key, double* bound, double fallback = 0);
    PostProcTable& String(const CString& key, CString* bound, const CString& fallback = CString());
    PostProcTable& IntList(const CString& key, std::vector<int>* bound, int count);
    PostProcTable& FlagArray(const CString& key, bool* first, int count);
    PostProcTable& IntArray(const CString& key, int* first, int count, int low, int high);

    bool Write(std::ostream& os) const;
    bool Read(std::istream& is);
    // Row by row, each value where it belongs as soon as it is read; false at the first row that
    // cannot be read, `done` rows having taken their values. Any integer but 0 is a true bool, and
    // a list line may hold fewer values than the row (the others keep theirs).
    bool ReadEach(std::istream& is, size_t& done);
    const std::vector<Row>& rows() const { return rows_; }
    // The row of the n-th occurrence of a key, null when there is none.
    const Row* Find(const CString& key, int occurrence = 1) const;

    // One line, without its line end (LF or CR LF); false at the end.
    static bool ReadLine(std::istream& is, std::string& line);
    // The value text of a line "[key]" TAB value; false for another key.
    static bool ValueOf(const std::string& line, const CString& key, std::string& value);

private:
    static bool Parse(const std::string& value, Row& r, bool lenient);
    static void Commit(Row& r, const Row& read);
    Row& Add(const CString& key, Kind kind);

    std::vector<Row> rows_;
};
