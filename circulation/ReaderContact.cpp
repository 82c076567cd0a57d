/*
 * Keeps the one shared opener, which stays empty until it is assigned.
 */
#include "ReaderContact.h"

ReaderContactOpener &ReaderContact()
{
    static ReaderContactOpener opener;
    return opener;
}
