// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio-mixer records and constants as a 32-bit program exchanges them with the mixer functions. Every field
// that holds an address is a 32-bit value (`Address32`) issued by GlobalLock and resolved by this layer, so the
// records keep their published sizes on a 64-bit machine.

#include "platform/api/address32.h"

#include <cstddef>

namespace pad {

using MMRESULT = UINT;
using MMVERSION = UINT;
// An open mixer, as mixerOpen issues it; never 0 while open, never a device number.
using HMIXER = std::uint32_t;
using HMIXEROBJ = std::uint32_t;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_NOMEM = 7;
inline constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT MIXERR_INVALLINE = 1024;
inline constexpr MMRESULT MIXERR_INVALCONTROL = 1025;
inline constexpr MMRESULT MIXERR_INVALVALUE = 1026;

// The object part of a flags argument (top nibble) and the query part (low nibble).
inline constexpr DWORD MIXER_OBJECTF_HANDLE = 0x80000000;
inline constexpr DWORD MIXER_OBJECTF_MIXER = 0x00000000;
inline constexpr DWORD MIXER_OBJECTF_HMIXER = MIXER_OBJECTF_HANDLE | MIXER_OBJECTF_MIXER;
inline constexpr DWORD MIXER_OBJECTF_TYPEMASK = 0xF0000000;

inline constexpr DWORD MIXER_GETLINEINFOF_DESTINATION = 0;
inline constexpr DWORD MIXER_GETLINEINFOF_SOURCE = 1;
inline constexpr DWORD MIXER_GETLINEINFOF_LINEID = 2;
inline constexpr DWORD MIXER_GETLINEINFOF_COMPONENTTYPE = 3;
inline constexpr DWORD MIXER_GETLINEINFOF_TARGETTYPE = 4;
inline constexpr DWORD MIXER_GETLINEINFOF_QUERYMASK = 0x0000000F;

inline constexpr DWORD MIXER_GETLINECONTROLSF_ALL = 0;
inline constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYID = 1;
inline constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYTYPE = 2;
inline constexpr DWORD MIXER_GETLINECONTROLSF_QUERYMASK = 0x0000000F;

inline constexpr DWORD MIXER_SETCONTROLDETAILSF_VALUE = 0;
inline constexpr DWORD MIXER_SETCONTROLDETAILSF_CUSTOM = 1;
inline constexpr DWORD MIXER_SETCONTROLDETAILSF_QUERYMASK = 0x0000000F;

inline constexpr DWORD MIXERLINE_LINEF_ACTIVE = 0x00000001;
inline constexpr DWORD MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
inline constexpr DWORD MIXERLINE_TARGETTYPE_WAVEOUT = 1;
inline constexpr DWORD MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;

inline constexpr std::size_t MIXER_SHORT_NAME_CHARS = 16;
inline constexpr std::size_t MIXER_LONG_NAME_CHARS = 64;
inline constexpr std::size_t MAXPNAMELEN = 32;

struct MIXERLINEA {
    DWORD cbStruct;
    DWORD dwDestination;
    DWORD dwSource;
    DWORD dwLineID;
    DWORD fdwLine;
    DWORD dwUser;
    DWORD dwComponentType;
    DWORD cChannels;
    DWORD cConnections;
    DWORD cControls;
    CHAR szShortName[MIXER_SHORT_NAME_CHARS];
    CHAR szName[MIXER_LONG_NAME_CHARS];
    struct {
        DWORD dwType;
        DWORD dwDeviceID;
        WORD wMid;
        WORD wPid;
        MMVERSION vDriverVersion;
        CHAR szPname[MAXPNAMELEN];
    } Target;
};

struct MIXERLINECONTROLSA {
    DWORD cbStruct;
    DWORD dwLineID;
    union {
        DWORD dwControlID;    // with MIXER_GETLINECONTROLSF_ONEBYID
        DWORD dwControlType;  // with MIXER_GETLINECONTROLSF_ONEBYTYPE
    };
    DWORD cControls;
    DWORD cbmxctrl;
    Address32 pamxctrl;  // cControls control descriptions, cbmxctrl bytes apart
};

// The platform's 148-byte control description, as the mixer writes it at pamxctrl. Bounds and Metrics are unions on
// the platform; only the members a volume control uses are named here.
struct MIXERCONTROLA {
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD dwControlType;
    DWORD fdwControl;
    DWORD cMultipleItems;
    CHAR szShortName[MIXER_SHORT_NAME_CHARS];
    CHAR szName[MIXER_LONG_NAME_CHARS];
    struct {
        LONG lMinimum;
        LONG lMaximum;
        DWORD dwReserved[4];
    } Bounds;
    struct {
        DWORD cSteps;
        DWORD dwReserved[5];
    } Metrics;
};

struct MIXERCONTROLDETAILS {
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD cChannels;  // 1: one value for all channels
    union {
        DWORD hwndOwner;
        DWORD cMultipleItems;
    };
    DWORD cbDetails;      // bytes of one value
    Address32 paDetails;  // cChannels × max(1, cMultipleItems) values
};

struct MIXERCONTROLDETAILS_UNSIGNED {
    DWORD dwValue;
};

// The program's own 152-byte record into which a control description is copied whole: up to lMaximum it matches
// MIXERCONTROLA; reserved covers the rest of that record and 4 bytes beyond it.
struct MixerControlRecord {
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD dwControlType;
    DWORD fdwControl;
    DWORD cMultipleItems;
    CHAR szShortName[MIXER_SHORT_NAME_CHARS];
    CHAR szName[MIXER_LONG_NAME_CHARS];
    LONG lMinimum;
    LONG lMaximum;
    DWORD reserved[11];
};

static_assert(sizeof(MIXERLINEA) == 168);
static_assert(offsetof(MIXERLINEA, dwLineID) == 12);
static_assert(offsetof(MIXERLINEA, dwComponentType) == 24);
static_assert(offsetof(MIXERLINEA, cControls) == 36);
static_assert(offsetof(MIXERLINEA, szShortName) == 40);
static_assert(offsetof(MIXERLINEA, szName) == 56);
static_assert(offsetof(MIXERLINEA, Target) == 120);
static_assert(offsetof(MIXERLINEA, Target.szPname) == 136);

static_assert(sizeof(MIXERLINECONTROLSA) == 24);
static_assert(offsetof(MIXERLINECONTROLSA, dwLineID) == 4);
static_assert(offsetof(MIXERLINECONTROLSA, dwControlType) == 8);
static_assert(offsetof(MIXERLINECONTROLSA, cControls) == 12);
static_assert(offsetof(MIXERLINECONTROLSA, cbmxctrl) == 16);
static_assert(offsetof(MIXERLINECONTROLSA, pamxctrl) == 20);

static_assert(sizeof(MIXERCONTROLA) == 148);
static_assert(offsetof(MIXERCONTROLA, dwControlID) == 4);
static_assert(offsetof(MIXERCONTROLA, szShortName) == 20);
static_assert(offsetof(MIXERCONTROLA, szName) == 36);
static_assert(offsetof(MIXERCONTROLA, Bounds.lMinimum) == 100);
static_assert(offsetof(MIXERCONTROLA, Bounds.lMaximum) == 104);
static_assert(offsetof(MIXERCONTROLA, Metrics) == 124);

static_assert(sizeof(MIXERCONTROLDETAILS) == 24);
static_assert(offsetof(MIXERCONTROLDETAILS, dwControlID) == 4);
static_assert(offsetof(MIXERCONTROLDETAILS, cChannels) == 8);
static_assert(offsetof(MIXERCONTROLDETAILS, cMultipleItems) == 12);
static_assert(offsetof(MIXERCONTROLDETAILS, cbDetails) == 16);
static_assert(offsetof(MIXERCONTROLDETAILS, paDetails) == 20);

static_assert(sizeof(MIXERCONTROLDETAILS_UNSIGNED) == 4);

static_assert(sizeof(MixerControlRecord) == 152);
static_assert(offsetof(MixerControlRecord, dwControlID) == offsetof(MIXERCONTROLA, dwControlID));
static_assert(offsetof(MixerControlRecord, szName) == offsetof(MIXERCONTROLA, szName));
static_assert(offsetof(MixerControlRecord, lMinimum) == offsetof(MIXERCONTROLA, Bounds.lMinimum));
static_assert(offsetof(MixerControlRecord, lMaximum) == offsetof(MIXERCONTROLA, Bounds.lMaximum));
static_assert(offsetof(MixerControlRecord, reserved) == 108);

}  // namespace pad
