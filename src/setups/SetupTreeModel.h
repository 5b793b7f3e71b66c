#pragma once
// The setup tree without a control: an underscore in a setup name separates levels (Room_Small
// and Room_Large are two leaves under Room); levels are matched without regard to case, the text
// of the first name that made a level is shown. A measurement setup's leaf carries what loading
// it includes, read from its file's header keys in one pass.
#include <functional>
#include <vector>

#include "platform/CString.h"

struct SetupTreeNode {
    CString text;
    int image = 0;          // 0: a level, or a setup whose file is missing
    unsigned data = 0;      // a measurement setup's include flags (bits below)
    std::vector<SetupTreeNode> children;
};

class SetupTreeModel {
public:
    enum : unsigned { kLoadPostProc = 1, kLinkMeasurements = 2, kLoadHardware = 4 };

    // Builds the levels and leaves of the names in their order. `leaf` is asked once for every
    // new leaf and gives its image and data.
    static std::vector<SetupTreeNode> Build(const std::vector<CString>& names,
                                            const std::function<void(const CString& name, SetupTreeNode& leaf)>& leaf);

    // The leaf of a setup in `subfolder` of `root` ("SetupsMeasurement/" gives a measurement tree
    // with extension tvm, anything else a post-processing tree with tvq).
    static void DescribeLeaf(const CString& root, const CString& subfolder, const CString& name, SetupTreeNode& leaf);

    // The three include flags of a measurement setup file, each set only by the value "1"; false
    // when the file cannot be read.
    static bool ReadIncludeFlags(const CString& path, unsigned& flags);

    // The image of a measurement setup's leaf for its include flags.
    static int ImageForFlags(unsigned flags);
};
