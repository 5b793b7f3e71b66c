#pragma once
// Publishes the wizards of all stored measurement setups as a small web site: one page per wizard
// and language, a list page per language and an index page, from the user's HTML templates.
// Reports by message boxes.
#include "platform/CString.h"

void ConvertWizardsToHtml(const CString& templatesFolder, const CString& destination, const CString& defaultPicture,
                          const CString& helpHome);
