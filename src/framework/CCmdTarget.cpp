/*
 * Gives the base class an empty message map and searches a map and its chain of base maps for a
 * matching entry. OnCmdMsg then either reports the handler it found or calls it with an AfxCall.
 */
#include "framework/CCmdTarget.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The map holds only the terminating entry, whose null pfn ends the search loop.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, false}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(unsigned message, unsigned code, unsigned id) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message || e->nCode != code)
                continue;
            // An entry whose two ids are both zero matches every id. Otherwise id must lie within
            // nID..nLastID, compared as signed ints.
            if (e->nID == 0 && e->nLastID == 0)
                return e;   // any id
            if (static_cast<int>(id) >= e->nID && static_cast<int>(id) <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(unsigned id, unsigned code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, code, id);
    if (!e)
        return false;
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        handlerInfo->pEntry = e;
        return true;
    }
    AfxCall call;
    call.message = WM_COMMAND;
    call.id = id;
    call.extra = extra;
    e->pfn(this, call);
    return true;
}
