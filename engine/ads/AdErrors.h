#pragma once
// The kinds of the ad service's errors, the end of a show and where the
// banner sits.

namespace fc {

enum class AdInitializationError { InternalError, InvalidArgument };
enum class AdLoadError { NotInitialized, NoFill, InvalidArgument };
enum class AdShowError { NotInitialized, NotReady, AlreadyShowing, VideoPlayerError };
enum class AdShowCompletion { Skipped, Completed };
enum class BannerPosition { BottomCenter, TopCenter };

// Upper-case names, for log lines ("NO_FILL").
const char* AdErrorName(AdInitializationError error);
const char* AdErrorName(AdLoadError error);
const char* AdErrorName(AdShowError error);

}  // namespace fc
