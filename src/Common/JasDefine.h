// Records and enumerations shared by the camera back end and the windows.
#ifndef JASDEFINE_H
#define JASDEFINE_H

#include <cstddef>
#include <cstdint>

// The client's version: the main window's title and the About dialog show
// the same number.
inline constexpr char kJasVersion[] = "1.0.0";

// The source the main program's own entries carry in the message log, and
// the title of its message boxes.
inline constexpr char kJasMessageSource[] = "DRUX CAPTURE";

// Level of one message-log entry.
enum _MESSAGE_LOG_LEVEL_ {
    MESSAGE_LOG_LEVEL_MESSAGE = 0,
    MESSAGE_LOG_LEVEL_CRITICAL = 1,
    MESSAGE_LOG_LEVEL_WARNING = 2
};

// State of a camera object: 0 closed, 1 opened, 2 grabbing.
enum CameraState {
    CAMERA_STATE_CLOSED = 0,
    CAMERA_STATE_OPENED = 1,
    CAMERA_STATE_GRABBING = 2
};

// Information decoded from one frame; one flag bit of the mask per group.
struct _EMBEDDED_IMAGE_INFO_ {
    uint32_t nSecondCount;
    uint32_t nCycleCount;
    uint32_t nCycleOffset;
    float fGain;
    float fExposure;
    float fExposureFactor;
    uint32_t nBrightness;
    uint32_t nWhiteBalanceRed;
    uint32_t nWhiteBalanceGreen;
    uint32_t nWhiteBalanceBlue;
    uint32_t nFrameNumber;
    uint32_t nTriggerCount;
    uint32_t nLineInput;
    uint32_t nLineOutput;
    uint32_t nRoiOffsetX;
    uint32_t nRoiOffsetY;
    uint32_t nRoiWidth;
    uint32_t nRoiHeight;
};
static_assert(sizeof(_EMBEDDED_IMAGE_INFO_) == 72, "embedded information layout");

// Client-side Bayer white balance that the camera object keeps for the
// settings pages: stored and returned only, no conversion applies it.
enum _BAYER_WB_MODE_ {
    BAYER_WB_OFF = 0,
    BAYER_WB_ONCE = 1,
    BAYER_WB_CONTINUOUS = 2
};

// Passed by value: red, green and blue gains first, the rest zero.
struct _JA_WHITE_BALANCE_PARAM_ {
    uint16_t nRed;          //  0
    uint16_t nGreen;        //  2
    uint16_t nBlue;         //  4
    uint8_t nReserved[34];  //  6
};
static_assert(sizeof(_JA_WHITE_BALANCE_PARAM_) == 40, "white-balance record size");
static_assert(offsetof(_JA_WHITE_BALANCE_PARAM_, nGreen) == 2, "white-balance record layout");
static_assert(offsetof(_JA_WHITE_BALANCE_PARAM_, nBlue) == 4, "white-balance record layout");

#endif
