/*
 * The simulated camera models: which features each one offers and the
 * initial content of its register memory.
 *
 * Threads: sim_model_build keeps no state and may run on any thread.
 */
#ifndef SIM_MODEL_H
#define SIM_MODEL_H

#include "sim_xml_writer.h"
#include "simcam.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/* Fixed addresses: the GigE Vision bootstrap registers the identity lives in,
 * and the ones a GigE Vision client reads when it opens the device. */
enum : uint64_t {
    SIM_ADDR_GVCP_VERSION = 0x0000,
    SIM_ADDR_DEVICE_MODE = 0x0004,
    SIM_ADDR_NIC_CAPABILITY = 0x0010,
    SIM_ADDR_FIRST_URL = 0x0200, /* 512 bytes: "Local:<file>;<address>;<length>" */
    SIM_ADDR_NIC_COUNT = 0x0600,
    SIM_ADDR_STREAM_CHANNEL_COUNT = 0x0904,
    SIM_ADDR_HEARTBEAT_TIMEOUT = 0x0938,
    SIM_ADDR_CCP = 0x0A00,
    SIM_ADDR_MAC_HIGH = 0x0008,
    SIM_ADDR_MAC_LOW = 0x000C,
    SIM_ADDR_IP_CONFIG = 0x0014, /* bit 0 LLA, bit 1 DHCP, bit 2 persistent IP */
    SIM_ADDR_CURRENT_IP = 0x0024,
    SIM_ADDR_CURRENT_MASK = 0x0034,
    SIM_ADDR_CURRENT_GATEWAY = 0x0044,
    SIM_ADDR_VENDOR = 0x0048,
    SIM_ADDR_MODEL = 0x0068,
    SIM_ADDR_VERSION = 0x0088,
    SIM_ADDR_FIRMWARE = 0x00A8,
    SIM_ADDR_SERIAL = 0x00D8,
    SIM_ADDR_USER_ID = 0x00E8,
    SIM_ADDR_PERSISTENT_IP = 0x064C,
    SIM_ADDR_PERSISTENT_MASK = 0x065C,
    SIM_ADDR_PERSISTENT_GATEWAY = 0x066C,
    SIM_ADDR_SCP_HOST_PORT = 0x0D00,
    SIM_ADDR_SCP_PACKET_SIZE = 0x0D04,
    SIM_ADDR_SCP_DELAY = 0x0D08,
    SIM_ADDR_SCDA = 0x0D18,
    SIM_ADDR_SCSP = 0x0D1C
};

/* Register bits of SIM_ADDR_IP_CONFIG. */
enum : uint32_t {
    SIM_REG_IPCFG_LLA = 0x1,
    SIM_REG_IPCFG_DHCP = 0x2,
    SIM_REG_IPCFG_PERSISTENT = 0x4
};

struct SimModel {
    std::string name;
    std::string xml;
    std::vector<uint8_t> memory;
    std::map<std::string, SimRegInfo> regs;
    SimIdentity identity{};

    bool gev = true;
    bool bootloader = false;
    bool color = false;
    bool line_scan = false;
    bool has_compression = false;
    bool has_embedded = false;
    bool roi_12bit_form = false;      /* embeds the region in its packed form */
    uint32_t width_max = 0, height_max = 0;
    double max_frame_rate = 30.0;
    uint32_t lut_index_max = 0;
    std::vector<uint32_t> pixel_formats;
    std::string hdr_shutter_name = "HDRShutter";
};

/* Builds the model; false for an unknown name. */
bool sim_model_build(const std::string &name, SimModel &out);

/* Removes features from a built model's description: each named node and
 * every category entry naming it; their registers stay. Names are separated
 * by commas or blanks. */
void sim_model_drop(SimModel &m, const std::string &names);

/* Bits per pixel of a pixel format as PixelSize reports it. */
uint32_t sim_model_pixel_bits(uint32_t pixel_format);

#endif
