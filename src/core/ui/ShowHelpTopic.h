#pragma once
// The help behind every Help button: the program's help pages in its resource folder
// ("help/", HTML), shown in one help window that stays open beside the program. The file
// "help/topics.tsv" maps a topic number to a page and an anchor in it; a topic it does not list
// opens the contents page.
#include <functional>

#include "platform/CString.h"

class CWnd;

// Shows the topic's page; a missing or unreadable page, or a viewer that fails, is reported in
// a message box.
void ShowHelpTopic(unsigned topic, CWnd* owner = nullptr);

// The folder of the help pages.
CString GetHelpFolder();
// The page of a topic as "<folder>/<page>.html" with "#<anchor>" when it has one; the contents
// page for a topic not listed.
CString GetHelpTopicPath(unsigned topic);

// What shows a page (the program's help window by default; tests put in their own). path is the
// page's file with its anchor. Returns false when it could not.
using HelpViewer = std::function<bool(const CString& path, unsigned topic)>;
void SetHelpViewer(HelpViewer viewer);   // empty: the help window again
