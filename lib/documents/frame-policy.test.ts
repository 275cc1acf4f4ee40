import { describe, expect, it } from "vitest";
import { framePolicy, withFramePolicy } from "./frame-policy";

const META_START = '<meta http-equiv="Content-Security-Policy" content="';

describe("the policy of frames with the service's HTML", () => {
  it("lets images, styles and fonts come only from the API origin or data and blob URLs", () => {
    expect(framePolicy("https://erp.test")).toBe(
      "default-src 'none'; img-src https://erp.test data: blob:; style-src 'unsafe-inline' https://erp.test; font-src https://erp.test data:",
    );
    // No API origin known: nothing from the network at all.
    expect(framePolicy(null)).toBe("default-src 'none'; img-src data: blob:; style-src 'unsafe-inline'; font-src data:");
  });

  it.each([
    ["a whole document keeps its doctype first", "<!DOCTYPE html><html><body><img src=x></body></html>", "<!DOCTYPE html>" + META_START],
    ["a doctype after a byte-order mark, blanks and a comment", "\uFEFF \n<!-- model 2 --><!doctype html><p>x</p>", " \n<!-- model 2 --><!doctype html>" + META_START],
    ["a fragment", "<p>Factura <img src=\"https://tracker.example/p.gif\"></p>", META_START],
    ["an empty page", "", META_START],
  ])("puts the policy before anything that loads: %s", (_label, html, start) => {
    const out = withFramePolicy(html, "https://erp.test");
    expect(out.startsWith(start)).toBe(true);
    const doc = new DOMParser().parseFromString(out, "text/html");
    const meta = doc.head.querySelector('meta[http-equiv="Content-Security-Policy"]');
    expect(meta?.getAttribute("content")).toBe(framePolicy("https://erp.test"));
    expect(doc.head.firstElementChild).toBe(meta);
    expect(out.endsWith(html.replace(/^[\s\S]*<!doctype[^>]*>/i, ""))).toBe(true);
  });

  it.each(["<!doctype html><html><head><title>F</title></head><body></body></html>", "<!-- x -->\n<!DOCTYPE html><p>F</p>"])(
    "keeps a full document in standards mode: %s",
    (html) => {
      expect(new DOMParser().parseFromString(withFramePolicy(html, null), "text/html").compatMode).toBe("CSS1Compat");
    },
  );
});
