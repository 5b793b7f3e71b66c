/*
 * The current host pointer is never null: installing null restores a do-nothing default.
 */
#include "setups/WizardHost.h"

namespace {
WizardHost g_default;
WizardHost* g_current = &g_default;
}  // namespace

WizardHost& WizardHost::Current() { return *g_current; }

void WizardHost::Install(WizardHost* host) { g_current = host ? host : &g_default; }
