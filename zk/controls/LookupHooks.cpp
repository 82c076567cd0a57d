/*
 * One hook set for the process, made on first call.
 */
#include "LookupHooks.h"

namespace zk {

TLookupHooks &LookupHooks()
{
    static TLookupHooks hooks;
    return hooks;
}

} // namespace zk
