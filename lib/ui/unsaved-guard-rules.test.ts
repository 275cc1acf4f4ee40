import { describe, expect, it } from "vitest";
import { navigationToGuard } from "./unsaved-guard-rules";

const plain = { defaultPrevented: false, button: 0, metaKey: false, ctrlKey: false, shiftKey: false, altKey: false };
const link = (href: string | null, extra: { target?: string; download?: boolean } = {}) => ({
  href,
  target: extra.target ?? null,
  download: extra.download ?? false,
});
const here = "http://localhost:1430/facturi/nou?tip=factura#linii";

describe("leaving a page with unsaved changes", () => {
  it.each([
    ["another page", link("/clienti"), { path: "/clienti", query: "", hash: "" }],
    ["the same page with another query", link("/facturi/nou?tip=proforma#x"), { path: "/facturi/nou", query: "?tip=proforma", hash: "#x" }],
    ["a relative link", link("../clienti"), { path: "/clienti", query: "", hash: "" }],
  ])("stops a click on %s", (_name, target, pending) => {
    expect(navigationToGuard(plain, target, here)).toEqual(pending);
  });

  it.each([
    ["a fragment-only change", plain, link("/facturi/nou?tip=factura#total")],
    ["an in-page anchor", plain, link("#total")],
    ["a link without href", plain, link(null)],
    ["another site", plain, link("https://lom.ro/preturi")],
    ["a new tab", plain, link("/clienti", { target: "_blank" })],
    ["a download", plain, link("/export.csv", { download: true })],
    ["a ctrl-click", { ...plain, ctrlKey: true }, link("/clienti")],
    ["a middle click", { ...plain, button: 1 }, link("/clienti")],
    ["a click already handled", { ...plain, defaultPrevented: true }, link("/clienti")],
    ["an unparseable href", plain, link("http://[::1")],
  ])("lets through %s", (_name, click, target) => {
    expect(navigationToGuard(click, target, here)).toBeUndefined();
  });
});
