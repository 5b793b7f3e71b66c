// The channel file writer: the text header lines, the record fields it sets, and a failed
// write that leaves any earlier file untouched.
#include <gtest/gtest.h>

#include "core/MeasFileTestSupport.h"
#include "core/SaveMeasurementFile.h"
#include "platform/PromptService.h"

TEST(SaveMeasurementFile, TextHeaderOfAnEmptyChannel)
{
    const std::string path = meastest::Folder("textheader") + "/empty.tvt";
    CChannelInfo r;
    r.samplingFrequency = 44100.0f;
    r.maxRecordingLevel = -3.5f;
    r.averages = 1;
    r.sequenceOrder = 100000;
    r.channelIndex = 2;
    r.length = 0;
    // With no data pointer and a length of 0, the text header alone is written, and 0 reports
    // success.
    ASSERT_EQ(SaveMeasurementFile(path.c_str(), nullptr, true, r), 0);
    // The maximum recording level of -3.5 comes out as -3, so its fraction is dropped. The empty
    // comment is still written as [].
    EXPECT_EQ(meastest::ReadBytes(path),
              "#Tavelo datafile\n#Fileformat version\n1\n#No. of averages\n1\n#Sequence order\n100000\n"
              "#Sampling frequency\n44100\n#Bits per sample, recording\n0\n#Bits per sample, playing\n0\n"
              "#Maximum recording level\n-3\n#Channel\n2\n#Comments (one line)\n[]\n#End of header#\n");
    // The writer fills fields of the record passed in: magic, version 1 and a data offset of 928.
    EXPECT_TRUE(r.HasMagic());
    EXPECT_EQ(r.version, 1u);
    EXPECT_EQ(r.dataOffset, 928);

    // A comment is one line of the file, whatever it holds.
    CChannelInfo::SetText(r.comment, "two\nlines");
    ASSERT_EQ(SaveMeasurementFile(path.c_str(), nullptr, true, r), 0);
    // The line break in the comment comes out as a blank inside the brackets, keeping the comment
    // on one line.
    EXPECT_NE(meastest::ReadBytes(path).find("\n[two lines]\n"), std::string::npos);
}

TEST(SaveMeasurementFile, FailedWritesAreReportedAndLeaveOldFiles)
{
    const std::string dir = meastest::Folder("failed");
    QueuedPrompts prompts;
    CChannelInfo r;
    r.length = 1;
    const float one = 1.0f;
    const std::string missing = dir + "/no/such/folder/x.tvx";
    // A path in folders that don't exist returns 1 and shows one error box with the caption
    // "Tavelo".
    EXPECT_EQ(SaveMeasurementFile(missing.c_str(), &one, false, r), 1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, CString("Error!\nCould not open " + missing + " for writing"));
    EXPECT_EQ(prompts.asked()[0].caption, "Tavelo");

    const std::string existing = dir + "/old.tvx";
    meastest::WriteBytes(existing, "old");
    r.length = -1;
    // A negative length fails before the old file is touched, so it still reads "old".
    EXPECT_EQ(SaveMeasurementFile(existing.c_str(), &one, false, r), 1);
    EXPECT_EQ(meastest::ReadBytes(existing), "old");

    r.length = 1;
    ASSERT_EQ(SaveMeasurementFile(existing.c_str(), &one, false, r), 0);
    // One float after a 928-byte data offset: 928 + 4 = 932 bytes.
    EXPECT_EQ(meastest::ReadBytes(existing).size(), 932u);
}
