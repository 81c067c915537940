// Images of the device tree and its dialogs, under ":/JAS/Resources/".
#include "TreeWriter.h"

void AddDeviceTreeImages(TreeWriter& w)
{
    (void)w;
}
