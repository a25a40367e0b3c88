// CRC-16 of the login record and of the bulk transfer: polynomial 0x1021,
// initial value 0, most significant bit first, no reflection, no final XOR
// (the XMODEM parameters). "123456789" gives 0x31C3; no bytes give 0.
#pragma once

#include <cstddef>
#include <cstdint>

uint16_t Crc16(const void* bytes, size_t n);

// Continues a CRC over further bytes (Crc16 is Crc16Update(0, ...)).
uint16_t Crc16Update(uint16_t crc, const void* bytes, size_t n);
