// The web side of token signing: the two native commands and the service's
// prepare → sign → finalize exchange.
import { contractsApi, portalContractsApi, type NativePrepareAnswer } from "@/lib/api/contracts";
import { invokeNative, isDesktopShell } from "@/lib/desktop/bridge";

export interface Pkcs11TokenEntry {
  module_path: string;
  slot_id: number;
  token_label: string;
  cert_b64: string;
  cert_label: string;
}

export interface Pkcs11SignResult {
  signature_b64: string;
  cert_b64: string;
}

export const PKCS11_MODULE_KEY = "lomerp-pkcs11-module";

/** Tried after the user's own module, in this order. */
export const defaultPkcs11ModulePaths: readonly string[] = [
  "/usr/local/lib/libeTPkcs11.dylib",
  "/Library/Frameworks/eToken.framework/Versions/A/libeToken.dylib",
  "/usr/local/lib/libIDPrimePKCS11.dylib",
  "/Library/OpenSC/lib/opensc-pkcs11.so",
  "/usr/local/lib/opensc-pkcs11.so",
  "C:\\Windows\\System32\\eTPKCS11.dll",
  "C:\\Windows\\System32\\eToken.dll",
  "C:\\Windows\\System32\\idprimepkcs11.dll",
  "C:\\Program Files\\OpenSC Project\\OpenSC\\pkcs11\\opensc-pkcs11.dll",
  "/usr/lib/libeTPkcs11.so",
  "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so",
];

export const TOKEN_DESKTOP_ONLY = "Semnarea cu token e disponibilă doar în aplicația desktop.";
export const CONTRACT_TOKEN_DESKTOP_ONLY = "Disponibil doar în aplicația desktop.";
export const NO_READABLE_CERT = "Tokenul selectat nu are un certificat citibil.";

export function loadPkcs11ModulePath(): string {
  try {
    return window.localStorage.getItem(PKCS11_MODULE_KEY) ?? "";
  } catch {
    return "";
  }
}

export function savePkcs11ModulePath(path: string): void {
  const trimmed = path.trim();
  if (trimmed) window.localStorage.setItem(PKCS11_MODULE_KEY, trimmed);
  else window.localStorage.removeItem(PKCS11_MODULE_KEY);
}

/** The user's module first, then the defaults; a path listed twice is probed twice. */
export function pkcs11ModulePaths(): string[] {
  const own = loadPkcs11ModulePath();
  return own ? [own, ...defaultPkcs11ModulePaths] : [...defaultPkcs11ModulePaths];
}

export async function discoverTokens(): Promise<Pkcs11TokenEntry[]> {
  if (!isDesktopShell()) throw new Error(TOKEN_DESKTOP_ONLY);
  const answer = await invokeNative<Pkcs11TokenEntry[]>("pkcs11_discover", { modulePaths: pkcs11ModulePaths() });
  return Array.isArray(answer) ? answer : [];
}

interface NativeExchange {
  prepare: (certB64: string) => Promise<NativePrepareAnswer>;
  finalize: (sessionId: string, signatureB64: string) => Promise<unknown>;
}

async function signThroughToken(entry: Pkcs11TokenEntry, pin: string, exchange: NativeExchange): Promise<unknown> {
  if (!entry.cert_b64) throw new Error(NO_READABLE_CERT);
  const prepared = await exchange.prepare(entry.cert_b64);
  const signed = await invokeNative<Pkcs11SignResult>("pkcs11_sign", {
    modulePath: entry.module_path,
    slotId: entry.slot_id,
    pin,
    dataB64: prepared.data_to_sign_b64,
  });
  return exchange.finalize(prepared.session_id, signed.signature_b64);
}

export async function signContractWithToken(contractId: string, entry: Pkcs11TokenEntry, pin: string, role = "company"): Promise<unknown> {
  if (!isDesktopShell()) throw new Error(CONTRACT_TOKEN_DESKTOP_ONLY);
  return signThroughToken(entry, pin, {
    prepare: (cert) => contractsApi.signNativePrepare(contractId, cert, role),
    finalize: (session, signature) => contractsApi.signNativeFinalize(contractId, session, signature),
  });
}

export async function signPortalContractWithToken(token: string, entry: Pkcs11TokenEntry, pin: string): Promise<unknown> {
  if (!isDesktopShell()) throw new Error(TOKEN_DESKTOP_ONLY);
  return signThroughToken(entry, pin, {
    prepare: (cert) => portalContractsApi.signNativePrepare(token, cert),
    finalize: (session, signature) => portalContractsApi.signNativeFinalize(token, session, signature),
  });
}

/** The text of a failure: a rejected native command's message string, else an error's message. */
export function failureText(error: unknown, fallback: string): string {
  if (typeof error === "string" && error) return error;
  if (error && typeof error === "object") {
    const detail = (error as { detail?: unknown }).detail;
    if (typeof detail === "string" && detail) return detail;
    const message = (error as { message?: unknown }).message;
    if (typeof message === "string" && message) return message;
  }
  return fallback;
}

/** The picker's wording of one token. */
export function tokenOptionLabel(entry: Pkcs11TokenEntry, index: number): string {
  const name = entry.token_label || entry.cert_label || `Token ${index + 1}`;
  return entry.cert_b64 ? name : `${name} (fără certificat citibil)`;
}
