import { describe, expect, it } from "vitest";
import { framePolicy, MAX_FRAMED_HTML, withFramePolicy } from "./frame-policy";

describe("the policy of frames with the service's HTML", () => {
  it("lets images, styles and fonts come only from the API origin or data and blob URLs", () => {
    expect(framePolicy("https://erp.test")).toBe(
      "default-src 'none'; img-src https://erp.test data: blob:; style-src 'unsafe-inline' https://erp.test; font-src https://erp.test data:",
    );
    // No API origin known: nothing from the network at all.
    expect(framePolicy(null)).toBe("default-src 'none'; img-src data: blob:; style-src 'unsafe-inline'; font-src data:");
  });

  const parse = (html: string) => new DOMParser().parseFromString(html, "text/html");

  /** The policy meta of the page as the frame parses it, checked to come before everything that loads. */
  function expectPolicyFirst(out: string) {
    const doc = parse(out);
    const meta = doc.head.firstElementChild;
    expect(meta?.getAttribute("http-equiv")).toBe("Content-Security-Policy");
    expect(meta?.getAttribute("content")).toBe(framePolicy("https://erp.test"));
    for (const loader of doc.querySelectorAll("img, link, style, base, script, iframe, object, embed")) {
      expect(meta!.compareDocumentPosition(loader) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    }
    // The first tag the parser meets after the doctype and the root is the policy.
    expect(out).toMatch(/^(<!DOCTYPE [^>]*>)?<html[^>]*><head><meta http-equiv="Content-Security-Policy"/);
  }

  it.each([
    ["a whole document", "<!DOCTYPE html><html><head><title>F</title></head><body><img src=x></body></html>"],
    ["a doctype after a byte-order mark, blanks and a comment", "\uFEFF \n<!-- model 2 --><!doctype html><p>x</p>"],
    ["a fragment", '<p>Factura <img src="https://tracker.example/p.gif"></p>'],
    ["an empty page", ""],
  ])("puts the policy before anything that loads and keeps the page: %s", (_label, html) => {
    const out = withFramePolicy(html, "https://erp.test");
    expectPolicyFirst(out);
    const before = parse(html);
    const after = parse(out);
    expect(after.body.innerHTML).toBe(before.body.innerHTML);
    expect(after.head.innerHTML).toBe(after.head.firstElementChild!.outerHTML + before.head.innerHTML);
    expect(after.title).toBe(before.title);
  });

  const LOADERS =
    '<img src="https://tracker.example/p.gif"><link rel="stylesheet" href="https://evil.example/s.css"><style>@import url("https://evil.example/i.css");</style>';
  const PAGE = "<!doctype html><html><head><title>F</title></head><body><p>Factura FCT-1</p></body></html>";

  it.each([
    ["a comment closed at once, hiding what follows behind a later one", `<!-->${LOADERS}<!-- --><!doctype html>`],
    ["a comment of three dashes", `<!--->${LOADERS}<!-- -->`],
    ["a comment closed with --!>", `<!-- x --!>${LOADERS}<!-- -->`],
    ["a comment in a comment", `<!-- <!-- -->${LOADERS}-->`],
    ["a byte-order mark before the loaders", `\uFEFF${LOADERS}`],
    ["a bogus doctype without a name", `<!doctype>${LOADERS}`],
    ["a bogus doctype with a quote", `<!doctype html" ${LOADERS}>`],
    ["a doctype that ends at an early >", `<!doctype html PUBLIC "a>${LOADERS}">`],
    ["a base element", '<base href="https://evil.example/">' + LOADERS],
    ["a processing instruction", `<?xml version="1.0"?>${LOADERS}`],
    ["a processing instruction holding a comment's end", `<?x -->${LOADERS}<!-- ?> -->`],
    ["a CDATA section", `<![CDATA[ ]]>${LOADERS}`],
    ["plain text", `Factura ${LOADERS}`],
  ])("is the first thing the parser meets after %s", (_label, prefix) => {
    const out = withFramePolicy(prefix + PAGE, "https://erp.test");
    expectPolicyFirst(out);
    const doc = parse(out);
    // Nothing that loads was lost on the way either: it all stands after the policy.
    expect(doc.querySelectorAll("img, link, style").length).toBeGreaterThan(0);
    expect(doc.body.textContent).toContain("Factura");
  });

  it.each([
    ["no doctype", "<p>F</p>"],
    ["a quirks doctype", '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN"><p>F</p>'],
    ["a limited-quirks doctype", '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd"><p>F</p>'],
    ["a legacy-compatible doctype", '<!DOCTYPE html SYSTEM "about:legacy-compat"><p>F</p>'],
    ["an identifier holding a double quote", "<!DOCTYPE html PUBLIC 'a\"b'><p>F</p>"],
  ])("keeps the doctype that decides the rendering mode: %s", (_label, html) => {
    const [before, after] = [parse(html), parse(withFramePolicy(html, null))];
    expect(after.compatMode).toBe(before.compatMode);
    const ids = (doc: Document) => [doc.doctype?.name, doc.doctype?.publicId, doc.doctype?.systemId];
    expect(ids(after)).toEqual(ids(before));
  });

  it.each(["<!doctype html><html><head><title>F</title></head><body></body></html>", "<!-- x -->\n<!DOCTYPE html><p>F</p>"])(
    "keeps a full document in standards mode: %s",
    (html) => {
      expect(new DOMParser().parseFromString(withFramePolicy(html, null), "text/html").compatMode).toBe("CSS1Compat");
    },
  );
  it.each([
    ["over the limit", `<img src="http://tracker.example/p.gif"><p>${"x".repeat(MAX_FRAMED_HTML)}</p>`],
    // Short to send, long once written out: each quote in an attribute becomes "&quot;".
    ["that grows over the limit once written out", `<i title=x${'"'.repeat(MAX_FRAMED_HTML / 2)}></i><img src="http://tracker.example/p.gif">`],
  ])("frames nothing of a page %s but a note under the policy", (_label, html) => {
    const out = withFramePolicy(html, "https://erp.test");
    expectPolicyFirst(out);
    expect(out).not.toContain("tracker.example");
    expect(parse(out).body.textContent).toBe("Documentul este prea mare pentru previzualizare.");
  });

  it("frames a page at the limit whole, with what writing it out adds", () => {
    const text = "x".repeat(MAX_FRAMED_HTML - 20);
    const out = withFramePolicy(`<p>${text}<img src="a.png">`, "https://erp.test");
    expectPolicyFirst(out);
    expect(parse(out).body.textContent).toBe(text);
  });
});
