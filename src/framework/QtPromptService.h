#pragma once
// The prompt service of the running program: real Qt message boxes, file dialogs (with the
// program's extra controls inside), the folder browser and the colour dialog. The program installs
// it at start-up (PromptService::install).
#include <QStringList>
#include <vector>

#include "platform/PromptService.h"

class QWidget;

class QtPromptService : public PromptService {
public:
    int messageBox(const MessageBoxRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    FolderBrowseAnswer browseForFolder(const FolderBrowseRequest& request) override;
    ColorDialogAnswer chooseColor(const ColorDialogRequest& request) override;
    PrintAnswer printDialog(const PrintRequest& request) override;

    // "Text|*.a;*.b|..." as Qt name filters ("Text (*.a *.b)"), one per entry, in order.
    static QStringList nameFilters(const CString& filter);

private:
    static QWidget* parentFor(const void* owner);
};
