import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DESKTOP_API, enterDesktop, leaveDesktop, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import {
  CONTRACT_TOKEN_DESKTOP_ONLY,
  NO_READABLE_CERT,
  PKCS11_MODULE_KEY,
  TOKEN_DESKTOP_ONLY,
  defaultPkcs11ModulePaths,
  discoverTokens,
  loadPkcs11ModulePath,
  savePkcs11ModulePath,
  signContractWithToken,
  signPortalContractWithToken,
  type Pkcs11TokenEntry,
} from "./token-signing";

const service = startTestService();

const entry: Pkcs11TokenEntry = { module_path: "/opt/x.so", slot_id: 3, token_label: "eToken", cert_b64: "Q0VSVA==", cert_label: "Ana" };

beforeEach(async () => {
  await resetWorld();
  signIn();
});
afterEach(() => leaveDesktop());

describe("the stored module path and the paths discovery probes", () => {
  it.each([
    { stored: null, saved: undefined, expectedStored: null, first: defaultPkcs11ModulePaths[0], count: 11 },
    { stored: null, saved: "  /opt/x.so  ", expectedStored: "/opt/x.so", first: "/opt/x.so", count: 12 },
    { stored: "/opt/old.so", saved: "   ", expectedStored: null, first: defaultPkcs11ModulePaths[0], count: 11 },
    // A user path equal to a default is probed twice, as the shell expects.
    { stored: null, saved: defaultPkcs11ModulePaths[4], expectedStored: defaultPkcs11ModulePaths[4], first: defaultPkcs11ModulePaths[4], count: 12 },
  ])("stored $stored, saved $saved", async ({ stored, saved, expectedStored, first, count }) => {
    if (stored) localStorage.setItem(PKCS11_MODULE_KEY, stored);
    if (saved !== undefined) savePkcs11ModulePath(saved);
    expect(localStorage.getItem(PKCS11_MODULE_KEY)).toBe(expectedStored);
    expect(loadPkcs11ModulePath()).toBe(expectedStored ?? "");
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", []);
    await discoverTokens();
    const paths = shell.calls.find((c) => c.command === "pkcs11_discover")!.args.modulePaths as string[];
    expect(paths).toHaveLength(count);
    expect(paths[0]).toBe(first);
    expect(paths.slice(-11)).toEqual([...defaultPkcs11ModulePaths]);
  });
});

describe("token signing", () => {
  it("sends the certificate to prepare, the prepared bytes to the token and the signature to finalize", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_sign", { signature_b64: "U0lH", cert_b64: "OTHER" });
    const bodies: Record<string, unknown> = {};
    service.use(
      http.post(`${DESKTOP_API}/contracte/c%2F1/sign-native/prepare`, async ({ request }) => {
        bodies.prepare = await request.json();
        return HttpResponse.json({ data_to_sign_b64: "REFUQQ==", session_id: "s-9" });
      }),
      http.post(`${DESKTOP_API}/contracte/c%2F1/sign-native/finalize`, async ({ request }) => {
        bodies.finalize = await request.json();
        return HttpResponse.json({ ok: true });
      }),
    );
    await expect(signContractWithToken("c/1", entry, "1234")).resolves.toEqual({ ok: true });
    expect(bodies.prepare).toEqual({ cert_b64: "Q0VSVA==", role: "company" });
    expect(shell.calls.find((c) => c.command === "pkcs11_sign")!.args).toEqual({ modulePath: "/opt/x.so", slotId: 3, pin: "1234", dataB64: "REFUQQ==" });
    expect(bodies.finalize).toEqual({ session_id: "s-9", signature_b64: "U0lH" });
  });

  it("signs a customer's contract through the public paths without a role", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_sign", { signature_b64: "U0lH", cert_b64: "" });
    let prepared: unknown;
    service.use(
      http.post(`${DESKTOP_API}/portal/contracte/tok/sign-native/prepare`, async ({ request }) => {
        prepared = await request.json();
        return HttpResponse.json({ data_to_sign_b64: "AA==", session_id: "p1" });
      }),
      http.post(`${DESKTOP_API}/portal/contracte/tok/sign-native/finalize`, () => HttpResponse.json({ ok: true })),
    );
    await signPortalContractWithToken("tok", entry, "0000");
    expect(prepared).toEqual({ cert_b64: "Q0VSVA==" });
  });

  it("refuses a token without a readable certificate before any call", async () => {
    const shell = enterDesktop();
    await expect(signContractWithToken("1", { ...entry, cert_b64: "" }, "1234")).rejects.toThrow(NO_READABLE_CERT);
    expect(shell.calls.filter((c) => c.command !== "plugin:event|listen")).toEqual([]);
    // Unhandled requests fail the test, so no service call was made either.
  });

  it("keeps the PIN-failure message of the token and makes no finalize call", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_sign", () => Promise.reject("PIN incorect sau login eşuat: CKR_PIN_INCORRECT"));
    service.use(http.post(`${DESKTOP_API}/contracte/1/sign-native/prepare`, () => HttpResponse.json({ data_to_sign_b64: "AA==", session_id: "s" })));
    await expect(signContractWithToken("1", entry, "9999")).rejects.toBe("PIN incorect sau login eşuat: CKR_PIN_INCORRECT");
  });

  it("outside the program each helper fails with its own text", async () => {
    await expect(discoverTokens()).rejects.toThrow(TOKEN_DESKTOP_ONLY);
    await expect(signPortalContractWithToken("t", entry, "1")).rejects.toThrow(TOKEN_DESKTOP_ONLY);
    await expect(signContractWithToken("1", entry, "1")).rejects.toThrow(CONTRACT_TOKEN_DESKTOP_ONLY);
    expect(CONTRACT_TOKEN_DESKTOP_ONLY).not.toBe(TOKEN_DESKTOP_ONLY);
  });
});
