"use client";

import { useEffect, useRef, useState } from "react";
import { useQueries } from "@tanstack/react-query";
import type { InvoiceTemplate } from "@/lib/api/invoices";
import { invoicesApi, invoiceTemplateDemoQueryKey } from "@/lib/api/invoices";
import { INVOICE_PAGE } from "@/components/documents/preview-layout";
import { serviceFrameHtml } from "@/lib/documents/frame-policy";

/** The demo page of each template, read while the dialog is open. */
export function useTemplateDemos(templates: readonly InvoiceTemplate[], enabled: boolean) {
  return useQueries({
    queries: templates.map((template) => ({
      queryKey: invoiceTemplateDemoQueryKey(template.id),
      queryFn: () => invoicesApi.templateDemoHtml(template.id),
      staleTime: 300_000,
      enabled,
    })),
  });
}

/** A template with its demo page (once read), scaled to the card; a click anywhere selects it. */
export function TemplateCard({ template, demo, selected, onSelect }: { template: InvoiceTemplate; demo: string | undefined; selected: boolean; onSelect: () => void }) {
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
        {demo ? (
          <iframe
            title={`Model ${template.name}`}
            srcDoc={serviceFrameHtml(demo)}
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
