// Records and enumerations shared by the camera back end and the windows.
#ifndef JASDEFINE_H
#define JASDEFINE_H

#include <cstdint>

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

// Client-side white balance of Bayer frames: 0 off, 1 once, 2 continuous.
enum _BAYER_WB_MODE_ {
    BAYER_WB_MODE_OFF = 0,
    BAYER_WB_MODE_ONCE = 1,
    BAYER_WB_MODE_CONTINUOUS = 2
};

// Gains of the client-side Bayer white balance, passed by value (40 bytes).
struct _JA_WHITE_BALANCE_PARAM_ {
    unsigned short nRed = 1;
    unsigned short nGreen = 1;
    unsigned short nBlue = 1;
    unsigned char chReserved[34] = {};
};
static_assert(sizeof(_JA_WHITE_BALANCE_PARAM_) == 40, "white-balance record layout");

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

#endif
