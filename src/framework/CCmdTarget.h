#pragma once
// The root of everything that receives commands: it owns a message map and looks commands and
// their update-UI handlers up in it.
#include "framework/MessageMap.h"
#include "platform/CObject.h"

// Filled instead of running the handler, to ask whether a command has one.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Runs the handler of command `id` with notification `code` (CN_COMMAND for a plain command,
    // CN_UPDATE_COMMAND_UI with a CCmdUI* as `extra` for the update pass). True when a handler
    // took it. With `handlerInfo` the handler is only found, not run. Frames and views extend
    // this to route commands on.
    virtual bool OnCmdMsg(unsigned id, unsigned code, void* extra = nullptr,
                          AFX_CMDHANDLERINFO* handlerInfo = nullptr);

    // The first entry of the map chain that matches, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(unsigned message, unsigned code, unsigned id) const;
};
