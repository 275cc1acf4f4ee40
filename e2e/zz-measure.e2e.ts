import { describe, inject, it } from "vitest";
import { useSignedInBrowser, waitForSignedInPage } from "./support/session";
const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
describe("measure", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);
  it("lists cut inputs", async () => {
    const { page } = session;
    await page.setViewportSize({ width: 1024, height: 700 });
    for (const path of ["/oferte/1/edit", "/contracte/101/edit"]) {
      await page.goto(`${baseUrl}${path}`);
      await waitForSignedInPage(page);
      await page.waitForTimeout(3000);
      const found = await page.evaluate(() => {
        const out: string[] = [];
        for (const el of Array.from(document.querySelectorAll("input, select, textarea")) as HTMLInputElement[]) {
          const r = el.getBoundingClientRect();
          if (!r.width) continue;
          const cut = el.scrollWidth > el.clientWidth + 1;
          // measure text width of the value
          const c = document.createElement("canvas").getContext("2d")!;
          const cs = getComputedStyle(el);
          c.font = `${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
          const text = el.tagName === "SELECT" ? (el as unknown as HTMLSelectElement).selectedOptions[0]?.text ?? "" : el.value;
          const tw = c.measureText(text).width;
          const inner = el.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight) - (el.type === "number" ? 16 : 0) - (el.tagName === "SELECT" ? 20 : 0);
          if (cut || tw > inner) out.push(`${el.id || el.getAttribute("aria-label") || el.name} w=${Math.round(r.width)} text="${text}" tw=${Math.round(tw)} inner=${Math.round(inner)}`);
        }
        const h = document.querySelector("main header.sticky") as HTMLElement | null;
        if (h) out.push(`sticky header w=${h.getBoundingClientRect().width} parent=${h.parentElement!.getBoundingClientRect().width}`);
        for (const el of Array.from(document.querySelectorAll('[data-testid="hr-alert"]'))) out.push(`alert h=${el.getBoundingClientRect().height}`);
        return out;
      });
      console.log(path, JSON.stringify(found, null, 1));
    }
  }, 60000);
});
