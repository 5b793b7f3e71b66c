/*
 * Holds the sound-card section as one SetupKeyTable: the fixed rows, a switch count with seven
 * rows per switch, two product ids, then two counts each followed by its line ids. The constructor
 * lays out a fresh section with zero counts, and Write passes the table on. Read parses into a new
 * table in file order and replaces table_ only after every line was read, so a failed read leaves
 * the previous rows.
 */
#include "setups/SoundCardSetupLines.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

using Row = SetupKeyTable::Row;
using Kind = SetupKeyTable::Kind;

// ("GetRecDevID_", 3) gives "GetRecDevID_3".
CString indexed(const char* key, int i) { return CString((std::string(key) + std::to_string(i)).c_str()); }

// Shared by the constructor and Read, so both start with the same fixed rows in the same order,
// which Read matches line by line.
void addFixedRows(SetupKeyTable& t)
{
    t.AddString("iPlayDev", "default").AddInt("iPlayLine", 0).AddInt("iPlayMasterVol", 0);
    for (int i = 0; i < 12; ++i)
        t.AddString(indexed("GetRecDevID_", i), i == 0 ? "default" : "<NotUsed>");
    for (const char* k : {"iRecLine", "iSyncLine", "iVolMLSOut", "iVolSyncOut", "iVolSyncIn", "iVolCh1In", "iVolCh2In",
                          "iTreble", "iBass", "bMixer", "bSyncInputCh", "bMuteFeedbackOutputLines", "bSaveToDisk",
                          "nSyncMode", "bUseMLSAsSync", "nMixerLineOffset", "i1chMode", "iSoundCardDelay"})
        t.AddInt(k, 0);
    t.AddInt("iPlayBits", 16).AddInt("iRecBits", 16).AddString("RecordFilename", "_SaveDurMeas.wav");
}

}  // namespace

SoundCardSetupLines::SoundCardSetupLines()
{
    addFixedRows(table_);
    table_.AddInt("#_of_Boolean_controls", 0).AddInt("WaveOutCaps_Pid", 0).AddInt("WaveInCaps_Pid", 0);
    table_.AddInt("PlayLineNo", 0).AddInt("RecSyncLineNo", 0);
}

bool SoundCardSetupLines::Write(std::ostream& os) const { return table_.Write(os); }

bool SoundCardSetupLines::Read(std::istream& is)
{
    SetupKeyTable read;
    addFixedRows(read);
    for (Row& r : read.rows())
        if (!SetupKeyTable::ReadRow(is, r))
            return false;

    long long switches = 0;
    Row countRow{"#_of_Boolean_controls", Kind::Int, 0, 0, {}};
    if (!SetupKeyTable::ReadRow(is, countRow) || countRow.i < 0)
        return false;
    switches = countRow.i;
    // The file's count decides how many switches are read, the stored count how many are kept: a
    // count of 6 reads six switches, stores 4 and drops switches 4 and 5.
    countRow.i = std::min<long long>(switches, kMaxSwitches);
    read.Append(countRow);
    // Switches past the limit are still read so the lines after them stay in step.
    for (long long i = 0; i < switches; ++i) {
        const int n = static_cast<int>(i);
        std::string line;
        // The first line's key names the switch's mixer.
        Row mixer{indexed("mixerNone", n), Kind::Int, 0, 0, {}};
        bool ok = false;
        // Tries the three mixer keys in turn. A failed attempt may have used the line and set fail
        // bits, so the stream is cleared and moved back before the next key.
        for (const char* kind : {"mixerNone", "mixerWaveIn", "mixerWaveOut"}) {
            mixer.key = indexed(kind, n);
            const std::streampos at = is.tellg();
            if (SetupKeyTable::ReadRow(is, mixer)) {
                ok = true;
                break;
            }
            is.clear();
            is.seekg(at);
        }
        if (!ok)
            return false;
        std::vector<Row> rows{mixer,
                              {indexed("BoolControl_idc", n), Kind::Int, 0, 0, {}},
                              {indexed("BoolControl_value", n), Kind::Int, 0, 0, {}},
                              {indexed("BoolControl_type", n), Kind::String, 0, 0, {}},
                              {indexed("BoolControl_lineid", n), Kind::String, 0, 0, {}},
                              {indexed("BoolControl_namelen", n), Kind::Int, 0, 0, {}},
                              {indexed("BoolControl_name", n), Kind::String, 0, 0, {}}};
        // rows[0] is the mixer row already read, so reading starts at the second of seven.
        for (size_t k = 1; k < rows.size(); ++k)
            if (!SetupKeyTable::ReadRow(is, rows[k]))
                return false;
        if (i < kMaxSwitches)
            for (const Row& r : rows)
                read.Append(r);
    }
    for (const char* pid : {"WaveOutCaps_Pid", "WaveInCaps_Pid"}) {
        Row r{pid, Kind::Int, 0, 0, {}};
        if (!SetupKeyTable::ReadRow(is, r))
            return false;
        read.Append(r);
    }
    for (const auto& [countKey, idKey] : {std::pair{"PlayLineNo", "PlayLineID"}, std::pair{"RecSyncLineNo", "RecSyncLineID"}}) {
        Row count{countKey, Kind::Int, 0, 0, {}};
        if (!SetupKeyTable::ReadRow(is, count) || count.i < 0)
            return false;
        const long long n = count.i;
        // Same clamp as for switches: a count of 25 reads 25 ids, stores 20 and keeps ids 0 to 19.
        count.i = std::min<long long>(n, kMaxLineIds);
        read.Append(count);
        for (long long i = 0; i < n; ++i) {
            Row id{indexed(idKey, static_cast<int>(i)), Kind::String, 0, 0, {}};
            if (!SetupKeyTable::ReadRow(is, id))
                return false;
            if (i < kMaxLineIds)
                read.Append(id);
        }
    }
    table_ = std::move(read);
    return true;
}
