// The order alarm inside the real desktop window: the native alarm plays through SDL's disk
// driver into a file, and keep-awake goes to a mock of logind.
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, useVirtualDisplay } from "./support/desktop-window";
import { canMockLogind, useMockLogind } from "./support/logind-mock";

const standinUrl = inject("standinUrl");
const OPERATOR = { email: "operator@demo.lom.ro", password: "DemoLom-2026!" };
// Float samples of the disk driver; half a second of the newest of them tells sound from silence.
const RECENT_BYTES = 48_000 * 2 * 4 * 0.5;

function audibleIn(file: string, from: number, to?: number): boolean {
  const bytes = readFileSync(file).subarray(from, to);
  const samples = new Float32Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 4));
  let loud = 0;
  for (const s of samples) if (Math.abs(s) > 0.05) loud++;
  return loud > 1_000;
}

const size = (file: string) => {
  try {
    return statSync(file).size;
  } catch {
    return 0;
  }
};

/** The newest half second written is all silence (the output keeps running while armed). */
const silentNow = (file: string) => {
  const end = size(file);
  return end > RECENT_BYTES && !audibleIn(file, end - RECENT_BYTES, end);
};

async function requests(): Promise<{ method: string; path: string }[]> {
  return ((await (await fetch(`${standinUrl}/__requests`)).json()) as { items: { method: string; path: string }[] }).items;
}

describe.skipIf(!standinUrl || !canRunWindowTests || !canMockLogind)("the order alarm inside the desktop window", () => {
  const display = useVirtualDisplay();
  const logind = useMockLogind();
  const dir = mkdtempSync(join(tmpdir(), "lom-alarm-audio-"));
  const audio = join(dir, "alarm.raw");
  afterAll(() => rmSync(dir, { recursive: true, force: true }));

  it("rings natively for a paid order, keeps the computer awake while armed, and stops on take-over", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    // The seeded waiting order is taken over before arming, so only the new one rings.
    const win = await openDesktopWindow(display.name, { env: { DBUS_SYSTEM_BUS_ADDRESS: logind.bus, SDL_AUDIODRIVER: "disk", SDL_DISKAUDIOFILE: audio } });
    try {
      await (await win.byLabel("Email sau telefon")).sendKeys(OPERATOR.email);
      await (await win.byLabel("Parolă")).sendKeys(OPERATOR.password);
      await win.click(await win.byRole("button", "Autentificare"));
      await win.byRole("heading", "Astăzi");
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/admin/vignete`);
      await win.byRole("heading", "Viniete");

      const seeded = await win.byRole("article", "Comanda B123ABC");
      await win.click(await win.byRole("button", "Detalii", { within: seeded }));
      await win.click(await win.byRole("button", "Am văzut, mă ocup", { within: seeded }));
      await win.byText("Marcată ca preluată — nu mai primești SMS de alertă.");

      await win.click(await win.byRole("button", "Activează alarma"));
      await win.byRole("button", "Alarmă activă");
      await win.waitUntil(async () => (await logind.inhibitors()).includes("'LOM'"), "logind to hold the program's inhibitor");
      await win.waitUntil(async () => audibleIn(audio, 0), "the test ring to be heard");
      await win.waitUntil(async () => silentNow(audio), "silence after the test ring");

      const before = size(audio);
      await fetch(`${standinUrl}/__vignette/paid-order`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ plate_number: "CJ12NEW" }) });
      await win.byText("COMANDĂ NOUĂ");
      await win.waitUntil(async () => audibleIn(audio, before), "the alarm to ring for the new order");

      const logged = (await requests()).length;
      await win.click(await win.byRole("button", "✅ Preluare comandă — oprește alarma"));
      await win.waitUntil(async () => (await requests()).slice(logged).some((r) => r.method === "POST" && /^\/admin\/vignette\/orders\/\d+\/seen$/.test(r.path)), "the take-over to reach the service");
      await win.waitUntil(async () => silentNow(audio), "the alarm to stop");

      await win.click(await win.byRole("button", "Alarmă activă"));
      await win.byRole("button", "Activează alarma");
      await win.waitUntil(async () => !(await logind.inhibitors()).includes("'LOM'"), "logind to drop the inhibitor");
      expect(await win.run<string | null>(`return localStorage.getItem("lomerp:vignette-alarm-armed");`)).toBe("0");
    } finally {
      await win.close();
    }
  });
});
