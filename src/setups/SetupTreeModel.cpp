/*
 * Turns flat setup names into a tree. Each name is split at underscores and walked down one level
 * per part, reusing a child matched without regard to case, so the first spelling stays. Only a
 * node newly made for a name's last part goes to the leaf callback. DescribeLeaf fills such a leaf
 * from the setup's file; for a measurement setup it goes through ReadIncludeFlags and
 * ImageForFlags.
 */
#include "setups/SetupTreeModel.h"

#include <fstream>
#include <string>

#include "platform/StoredPath.h"

namespace {
// As far as a keyed lookup reads into a file.
constexpr int kMaxLines = 10000;

// The pointer stays valid only until `nodes` grows; Build steps into the found node's children
// before it adds to this level again.
SetupTreeNode* findChild(std::vector<SetupTreeNode>& nodes, const CString& text)
{
    for (SetupTreeNode& n : nodes)
        if (n.text.CompareNoCase(text) == 0)
            return &n;
    return nullptr;
}

// Every underscore ends a part and empty parts are kept: "Room_Small" gives {"Room", "Small"},
// "A__B" gives {"A", "", "B"}, and "" gives one empty part.
std::vector<CString> splitLevels(const CString& name)
{
    std::vector<CString> parts;
    std::string part;
    for (char c : name.str()) {
        if (c == '_') {
            parts.emplace_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.emplace_back(part);
    return parts;
}
}  // namespace

std::vector<SetupTreeNode> SetupTreeModel::Build(const std::vector<CString>& names,
                                                 const std::function<void(const CString&, SetupTreeNode&)>& leaf)
{
    std::vector<SetupTreeNode> roots;
    for (const CString& name : names) {
        const std::vector<CString> parts = splitLevels(name);
        std::vector<SetupTreeNode>* level = &roots;
        for (size_t i = 0; i < parts.size(); ++i) {
            SetupTreeNode* node = findChild(*level, parts[i]);
            if (!node) {
                SetupTreeNode made;
                made.text = parts[i];
                // A name whose last part matches an existing node gets no leaf call, so a
                // duplicate name or a name equal to a level adds nothing; a leaf made first may
                // later gain children.
                if (i + 1 == parts.size() && leaf)
                    leaf(name, made);
                level->push_back(std::move(made));
                node = &level->back();
            }
            level = &node->children;
        }
    }
    return roots;
}

bool SetupTreeModel::ReadIncludeFlags(const CString& path, unsigned& flags)
{
    flags = 0;
    std::ifstream in(StoredPath::Resolve(path.str()), std::ios::binary);
    if (!in.is_open())
        return false;
    struct Key {
        const char* text;
        unsigned bit;
        bool seen = false;
    } keys[] = {{"[LoadHardwareSettings]", kLoadHardware},
                {"[LinkMeasurementsToMeasSetup]", kLinkMeasurements},
                {"[LoadPostProcSetupWhenLoadingMeasSetup]", kLoadPostProc}};
    std::string line;
    int left = 3;
    for (int k = 0; k < kMaxLines && left > 0 && std::getline(in, line); ++k) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (Key& key : keys) {
            if (key.seen || line.find(key.text) == std::string::npos)
                continue;
            // As the keyed lookup does: the first line holding the key decides.
            key.seen = true;
            --left;
            const size_t close = line.find(']');
            // The value starts two characters after the line's first ']' and must be exactly "1":
            // "[LoadHardwareSettings] 1" has ']' at 21, giving "1", while " 1" or "1 " leave the
            // bit clear.
            const std::string value = close + 2 <= line.size() ? line.substr(close + 2) : std::string();
            if (value == "1")
                flags |= key.bit;
        }
    }
    return true;
}

int SetupTreeModel::ImageForFlags(unsigned flags)
{
    // Indexed by hardware, link, post-processing.
    static const int kImages[2][2][2] = {{{1, 2}, {4, 6}}, {{3, 7}, {5, 8}}};
    // Only the three bits count: flags 5 (hardware and post-processing) reads kImages[1][0][1].
    return kImages[(flags & kLoadHardware) ? 1 : 0][(flags & kLinkMeasurements) ? 1 : 0][(flags & kLoadPostProc) ? 1 : 0];
}

void SetupTreeModel::DescribeLeaf(const CString& root, const CString& subfolder, const CString& name, SetupTreeNode& leaf)
{
    const bool measurement = subfolder.Find("SetupsMeasurement") >= 0;
    CString folder = root;
    // The subfolder is appended as given, so it carries its own trailing slash: "R" +
    // "SetupsMeasurement/" + "A" gives "R/SetupsMeasurement/A.tvm".
    if (!folder.IsEmpty() && folder.Right(1) != "/")
        folder += "/";
    const CString path = folder + subfolder + name + (measurement ? ".tvm" : ".tvq");
    unsigned flags = 0;
    // A post-processing leaf only tells whether its file opens (image 1, else 0), and its data
    // stays 0.
    if (!measurement) {
        std::ifstream in(StoredPath::Resolve(path.str()));
        leaf.image = in.is_open() ? 1 : 0;
        leaf.data = 0;
        return;
    }
    if (!ReadIncludeFlags(path, flags)) {
        leaf.image = 0;
        leaf.data = 0;
        return;
    }
    leaf.image = ImageForFlags(flags);
    leaf.data = flags;
}
