"use client";

import { useEffect, useRef, useState } from "react";
import { PreviewFrame } from "@/components/documents/PreviewFrame";
import { sanitizeServiceHtml } from "@/lib/offers/sanitize-html";

const PAGE_WIDTH = 794;
const PAGE_HEIGHT = 1123;

/** The saved offer's HTML, sanitized, in the sandboxed frame, scaled to the panel's width and as tall as its content. */
export function OfferPreview({ html, title }: { html: string; title: string }) {
  const box = useRef<HTMLDivElement>(null);
  const frame = useRef<HTMLIFrameElement>(null);
  const [clean, setClean] = useState<string | null>(null);
  const [width, setWidth] = useState(PAGE_WIDTH);
  const [height, setHeight] = useState(PAGE_HEIGHT);

  useEffect(() => {
    let live = true;
    void sanitizeServiceHtml(html).then((out) => live && setClean(out));
    return () => {
      live = false;
    };
  }, [html]);

  useEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setWidth(element.clientWidth || PAGE_WIDTH));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useEffect(() => {
    const element = frame.current;
    if (!element) return;
    const measure = () => {
      const body = element.contentDocument?.body;
      if (body) setHeight(Math.max(PAGE_HEIGHT / 2, body.scrollHeight + 40));
    };
    element.addEventListener("load", measure);
    return () => element.removeEventListener("load", measure);
  }, [clean]);

  const scale = Math.min(1, width / PAGE_WIDTH);
  return (
    <div ref={box} className="w-full">
      {clean === null ? (
        <p className="text-sm text-slate-500">Se încarcă preview-ul…</p>
      ) : (
        <PreviewFrame ref={frame} html={clean} title={title} width={PAGE_WIDTH} height={height} scale={scale} />
      )}
    </div>
  );
}
