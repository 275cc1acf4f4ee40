// Token signing of a contract inside the real desktop window, with a SoftHSM2 token
// holding an RSA key and its self-signed certificate.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, useVirtualDisplay } from "./support/desktop-window";

const standinUrl = inject("standinUrl");
const SOFTHSM_MODULE = ["/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"].find(existsSync);
const tokenTools = Boolean(SOFTHSM_MODULE) && ["/usr/bin/softhsm2-util", "/usr/bin/pkcs11-tool", "/usr/bin/openssl"].every(existsSync);
const PIN = "1234";

type Logged = { method: string; path: string; status: number };
async function requests(): Promise<Logged[]> {
  return ((await (await fetch(`${standinUrl}/__requests`)).json()) as { items: Logged[] }).items;
}

/** A token "LOMTEST" in its own folder: an RSA key and a certificate under one id. */
function makeToken(folder: string): string {
  const conf = join(folder, "softhsm2.conf");
  mkdirSync(join(folder, "tokens"));
  writeFileSync(conf, `directories.tokendir = ${join(folder, "tokens")}\nobjectstore.backend = file\nlog.level = ERROR\n`);
  const env = { ...process.env, SOFTHSM2_CONF: conf };
  const run = (cmd: string, args: string[]) => execFileSync(cmd, args, { env, stdio: "pipe" });
  run("softhsm2-util", ["--init-token", "--free", "--label", "LOMTEST", "--so-pin", "5678", "--pin", PIN]);
  run("openssl", ["genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", join(folder, "key.pem")]);
  run("openssl", ["req", "-x509", "-new", "-key", join(folder, "key.pem"), "-subj", "/CN=Ana Popescu", "-days", "2", "-outform", "DER", "-out", join(folder, "cert.der")]);
  run("softhsm2-util", ["--import", join(folder, "key.pem"), "--token", "LOMTEST", "--label", "cheie", "--id", "01", "--pin", PIN]);
  run("pkcs11-tool", ["--module", SOFTHSM_MODULE!, "--token-label", "LOMTEST", "--login", "--pin", PIN, "--write-object", join(folder, "cert.der"), "--type", "cert", "--id", "01", "--label", "Ana Popescu"]);
  return conf;
}

describe.skipIf(!standinUrl || !canRunWindowTests || !tokenTools)("signing a contract with a hardware token inside the desktop window", () => {
  const display = useVirtualDisplay();
  let folder = "";
  let conf = "";
  beforeAll(() => {
    folder = mkdtempSync(join(tmpdir(), "lom-softhsm-"));
    conf = makeToken(folder);
  });
  afterAll(() => rmSync(folder, { recursive: true, force: true }));

  it("finds the token once its module path is set, keeps the dialog on a wrong PIN and signs with the right one", { timeout: 180_000 }, async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name, { env: { SOFTHSM2_CONF: conf } });
    try {
      await (await win.byLabel("Email sau telefon")).sendKeys("ana.popescu@demo.lom.ro");
      await (await win.byLabel("Parolă")).sendKeys("DemoLom-2026!");
      await win.click(await win.byRole("button", "Autentificare"));
      await win.byRole("heading", "Astăzi");
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte`);
      await win.click(await win.byRole("button", "Semnează CTR-2026-0001"));

      const dialog = await win.byRole("dialog", "Semnează contract");
      await win.byRole("tab", /^Token USB \(cert digital\)/, { within: dialog });
      await win.byText(/Niciun token detectat/, { within: dialog });
      await (await win.byLabel("Calea modulului PKCS#11", { within: dialog })).sendKeys(SOFTHSM_MODULE!);
      await win.click(await win.byRole("button", "Salvează", { within: dialog }));
      // The token with its certificate first and chosen; SoftHSM's free slot after it.
      const options = await win.waitUntil(
        async () => {
          const texts = await win.run<string[]>(`return [...document.querySelectorAll('[role="dialog"] select option')].map((o) => o.textContent);`);
          return texts.length > 0 ? texts : null;
        },
        "the tokens to be listed",
      );
      expect(options[0]).toBe("LOMTEST");

      const before = (await requests()).length;
      const pin = await win.byLabel("PIN token", { within: dialog });
      await pin.sendKeys("0000");
      await win.click(await win.byRole("button", "Semnează cu tokenul", { within: dialog }));
      await win.byText(/^PIN incorect sau login eşuat: /);
      const afterWrongPin = (await requests()).slice(before);
      expect(afterWrongPin.filter((r) => r.path === "/contracte/101/sign-native/prepare")).toHaveLength(1);
      expect(afterWrongPin.filter((r) => r.path === "/contracte/101/sign-native/finalize")).toHaveLength(0);
      expect(await pin.getAttribute("value")).toBe("0000");

      await pin.clear();
      await pin.sendKeys(PIN);
      await win.click(await win.byRole("button", "Semnează cu tokenul", { within: dialog }));
      await win.byText("Contract semnat cu certificatul digital.");
      const finalize = await win.waitUntil(
        async () => (await requests()).slice(before).find((r) => r.path === "/contracte/101/sign-native/finalize"),
        "the finalize call",
      );
      expect(finalize.status).toBe(200);
      await win.byText("Semnat de firmă");
    } finally {
      await win.close();
    }
  });
  it("signs the customer's page of a company-signed contract with the token, verified at the portal's finalize", { timeout: 120_000 }, async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name, { env: { SOFTHSM2_CONF: conf } });
    try {
      await win.byLabel("Email sau telefon");
      const before = (await requests()).length;
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/c/ctok-102`);
      await win.byText("Așteaptă semnătura ta");
      await win.click(await win.byRole("button", "Semnează contract"));
      await win.byRole("tab", /^Cu tokenul meu/);
      await win.byText(/Niciun token detectat/);
      await (await win.byLabel("Calea modulului PKCS#11")).sendKeys(SOFTHSM_MODULE!);
      await win.click(await win.byRole("button", "Salvează"));
      await (await win.byLabel("PIN token")).sendKeys(PIN);
      await win.click(await win.byRole("button", "Semnează cu tokenul"));
      await win.byText("Contract semnat cu certificatul digital.");
      await win.byText("Semnat de ambele părți");
      const finalize = (await requests()).slice(before).find((r) => r.path === "/portal/contracte/ctok-102/sign-native/finalize");
      expect(finalize?.status).toBe(200);
    } finally {
      await win.close();
    }
  });
});
