// Images of the main window, central window and toolbar, under ":/JAS/Resources/".
#include "TreeWriter.h"

void AddMainWindowImages(TreeWriter& w)
{
    (void)w;
}
