"use client";

import { useEffect, useRef, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import type { InvoiceTemplate } from "@/lib/api/invoices";
import { invoicesApi, invoiceTemplateDemoQueryKey } from "@/lib/api/invoices";
import { INVOICE_PAGE } from "@/components/documents/preview-layout";
import { serviceFrameHtml } from "@/lib/documents/frame-policy";

/** A template with its demo page, scaled to the card; a click anywhere selects it. */
export function TemplateCard({ template, selected, onSelect, enabled }: { template: InvoiceTemplate; selected: boolean; onSelect: () => void; enabled: boolean }) {
  const demo = useQuery({
    queryKey: invoiceTemplateDemoQueryKey(template.id),
    queryFn: () => invoicesApi.templateDemoHtml(template.id),
    staleTime: 300_000,
    enabled,
  });
  const boxRef = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(210);
  useEffect(() => {
    const element = boxRef.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => entry.contentRect.width > 0 && setWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const scale = width / INVOICE_PAGE.width;
  return (
    <button
      type="button"
      role="radio"
      aria-checked={selected}
      aria-label={template.name}
      onClick={onSelect}
      className={`rounded-lg border p-2 text-left ${selected ? "border-indigo-600 ring-2 ring-indigo-200" : "border-slate-200 hover:border-slate-300"}`}
    >
      <div ref={boxRef} className="pointer-events-none w-full overflow-hidden rounded bg-white" style={{ height: Math.round((width * 262) / 210) }}>
        {demo.data ? (
          <iframe
            title={`Model ${template.name}`}
            srcDoc={serviceFrameHtml(demo.data)}
            sandbox=""
            scrolling="no"
            tabIndex={-1}
            style={{ width: INVOICE_PAGE.width, height: INVOICE_PAGE.height, transform: `scale(${scale})`, transformOrigin: "0 0", border: 0 }}
          />
        ) : null}
      </div>
      <span className="mt-2 block text-sm font-medium text-slate-900">{template.name}</span>
      {template.description ? <span className="block text-xs text-slate-500">{template.description}</span> : null}
    </button>
  );
}
