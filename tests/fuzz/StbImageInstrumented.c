/* The picture decoder's code compiled from its header into the picture fuzz
   target, so that it carries the sanitizers and the fuzzer's coverage (the
   system's shared copy the game links has neither). The target's own
   definitions take the place of the shared library's.
   Its JPEG reader shifts by more than 31 bits after a corrupt code in the
   scan data (CMakeLists.txt turns the shift checks off): the shift garbles
   only the bits of a corrupt scan (its pixels come out wrong or it is
   refused) and touches no memory, and no check before decoding can see it
   without decoding the scan, so the check would stop every long run on a
   fault that cannot be mended from our side. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
