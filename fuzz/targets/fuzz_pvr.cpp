// The PVR decoder on any bytes: every picture it returns is within the limits
// and holds exactly width * height pixels of its format (ImageChecks.h).
#include "ImageChecks.h"

ZANDREL_IMAGE_FUZZ_TARGET(decodePvr, "fuzz.pvr")
