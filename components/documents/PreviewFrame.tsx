"use client";

import { forwardRef } from "react";
import { serviceFrameHtml } from "@/lib/documents/frame-policy";

/**
 * A page of service-made HTML. Its scripts never run (the sandbox has no allow-scripts);
 * same origin and modals stay allowed only so the page around it can print the frame. It loads
 * nothing from the network but the API origin's images, styles and fonts.
 */
export const PreviewFrame = forwardRef<HTMLIFrameElement, { html: string; title: string; width: number; height: number; scale: number }>(
  function PreviewFrame({ html, title, width, height, scale }, ref) {
    return (
      <div className="overflow-hidden rounded border border-slate-200 bg-white shadow-sm" style={{ width: Math.round(width * scale), height: Math.round(height * scale) }}>
        <iframe
          ref={ref}
          title={title}
          srcDoc={serviceFrameHtml(html)}
          sandbox="allow-same-origin allow-modals"
          scrolling="no"
          style={{ width, height, transform: `scale(${scale})`, transformOrigin: "0 0", border: 0 }}
        />
      </div>
    );
  },
);
