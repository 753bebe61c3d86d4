/*
 * Hashes text with MD5 through OpenSSL and gives the digest as hex, as a match against a given
 * hash, or as a number.
 */
#include "examyear/data/EncryptionManager.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::string Md5Bytes(std::string_view input) {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // A null context stops the chain before it is used; passing every test guarantees the 16 bytes
  // that GetSyncrand32 indexes.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), input.data(), input.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1 || len != 16)
    throw std::runtime_error("[EncryptionManager.GetMD5Hash] MD5 is not available");
  return std::string(reinterpret_cast<char*>(digest), len);
}
}  // namespace

std::string EncryptionManager::GetMD5Hash(std::string_view input) {
  static const char* const hex = "0123456789abcdef";
  std::string bytes = Md5Bytes(input);
  std::string out;
  out.reserve(32);
  // Unsigned bytes keep the table index within 0 to 15: 0xAF gives 'a', then 'f'.
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 0xF];
  }
  return out;
}

bool EncryptionManager::VerifyMD5Hash(std::string_view input, std::string_view hash) {
  std::string mine = GetMD5Hash(input);
  // Equal lengths keep hash[i] in range below.
  if (hash.size() != mine.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i) {
    char c = hash[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != mine[i]) return false;
  }
  return true;
}

int32_t EncryptionManager::GetSyncrand32(std::string_view timestamp) {
  std::string bytes = Md5Bytes(timestamp);
  uint32_t v = 0;
  // The cast stops bytes from 0x80 up sign-extending over the earlier ones; ff ff ff fe ends as
  // -2.
  for (int i = 12; i < 16; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}
