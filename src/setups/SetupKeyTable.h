#pragma once
// A section as a table of rows: key, kind and value, in file order. The writer writes each row
// with the setup-file writer of its kind; the reader compares every key with the row's (a line
// out of place is a bad value, not a silent shift), parses the value strictly and takes the
// whole line. Values change only when every row was read.
#include <istream>
#include <vector>

#include "platform/CString.h"
#include "setups/SetupSection.h"

class SetupKeyTable : public SetupSection {
public:
    enum class Kind { Int, Bool, Float, Double, String, Raw };   // Raw: a line without key
    struct Row {
        CString key;
        Kind kind = Kind::Int;
        long long i = 0;
        double d = 0;
        CString s;
    };

    SetupKeyTable& AddInt(const CString& key, long long value = 0);
    SetupKeyTable& AddBool(const CString& key, bool value = false);
    SetupKeyTable& AddFloat(const CString& key, double value = 0);
    SetupKeyTable& AddDouble(const CString& key, double value = 0);
    SetupKeyTable& AddString(const CString& key, const CString& value = CString());
    SetupKeyTable& AddRaw(const CString& value = CString());
    void Append(const Row& row) { rows_.push_back(row); }

    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

    // The n-th row of the key (1-based), null when there is none.
    Row* Find(const CString& key, int occurrence = 1);
    const Row* Find(const CString& key, int occurrence = 1) const;
    long long Int(const CString& key, long long fallback = 0) const;
    double Double(const CString& key, double fallback = 0) const;
    CString String(const CString& key) const;
    void SetInt(const CString& key, long long v);
    void SetDouble(const CString& key, double v);
    void SetString(const CString& key, const CString& v);

    const std::vector<Row>& rows() const { return rows_; }
    std::vector<Row>& rows() { return rows_; }

    // Reads one line (LF or CR LF, no length limit) into row, whose key and kind say what is
    // expected. False at the end of the stream, for another key, or a value that does not parse.
    static bool ReadRow(std::istream& is, Row& row);
    static void WriteRow(std::ostream& os, const Row& row);
    // One whole line without its line end; false at the end of the stream.
    static bool ReadLine(std::istream& is, std::string& line);

private:
    std::vector<Row> rows_;
};
