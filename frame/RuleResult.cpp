/*
 * Turns a rule's answer into yes or no, showing any refusal.
 */
#include "RuleResult.h"

#include "Messages.h"

bool Allowed(const RuleResult &result)
{
    if (result.ok())
        return true;
    if (!result.text().isEmpty())
        ShowInfo(result.text());
    return false;
}
