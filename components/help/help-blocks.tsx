import type { ReactNode } from "react";
import Link from "next/link";
import { AlertTriangle, Lightbulb } from "lucide-react";
import type { HelpBlock } from "@/lib/help/help-model";
import { resolveIcon } from "@/lib/help/icons";
import { parseHelpMarkup } from "@/lib/help/markup";

/** Inline markup: **bold** and [label](target), a link only to a page of the app or an http(s)/mailto address. */
export function HelpMarkup({ text }: { text: string }) {
  const out: ReactNode[] = parseHelpMarkup(text).map((part, i) => {
    if (part.kind === "text") return part.text;
    if (part.kind === "bold") return <strong key={i} className="font-semibold text-slate-900">{part.text}</strong>;
    if (!part.external) return <Link key={i} href={part.href} className="text-indigo-600 underline">{part.label}</Link>;
    return (
      <a key={i} href={part.href} target="_blank" rel="noopener noreferrer" className="text-indigo-600 underline">
        {part.label}
      </a>
    );
  });
  return <>{out}</>;
}

function BlockIcon({ name, className = "h-4 w-4" }: { name?: string; className?: string }) {
  const Icon = resolveIcon(name);
  return <Icon className={className} aria-hidden />;
}

/** The body of a help article; unknown block kinds are skipped. */
export function HelpBlocks({ blocks }: { blocks: HelpBlock[] }) {
  return (
    <div className="mt-3 space-y-4 text-sm leading-relaxed text-slate-700">
      {blocks.map((block, i) => {
        switch (block.type) {
          case "lead":
            return <p key={i} className="text-base text-slate-800"><HelpMarkup text={block.text} /></p>;
          case "heading":
            return <h2 key={i} className="pt-2 text-base font-semibold text-slate-900">{block.text}</h2>;
          case "paragraph":
            return <p key={i}><HelpMarkup text={block.text} /></p>;
          case "steps":
            return (
              <div key={i}>
                {block.title ? <p className="mb-2 font-medium text-slate-900">{block.title}</p> : null}
                <ol className="space-y-2">
                  {(block.items ?? []).map((step, j) => (
                    <li key={j} className="flex items-start gap-3">
                      <span className="mt-0.5 flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-indigo-600 text-xs font-semibold text-white">
                        {j + 1}
                      </span>
                      {step.icon ? <BlockIcon name={step.icon} className="mt-1 h-4 w-4 shrink-0 text-indigo-500" /> : null}
                      <span><HelpMarkup text={step.text} /></span>
                    </li>
                  ))}
                </ol>
              </div>
            );
          case "actions":
            return (
              <div key={i}>
                {block.title ? <p className="mb-2 font-medium text-slate-900">{block.title}</p> : null}
                <div className="grid gap-2 sm:grid-cols-2">
                  {(block.items ?? []).map((action, j) => (
                    <div key={j} className="flex items-start gap-3 rounded-xl border border-slate-200 p-3">
                      <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-lg bg-indigo-50 text-indigo-600">
                        <BlockIcon name={action.icon} />
                      </span>
                      <span>
                        <span className="block font-medium text-slate-900">{action.label}</span>
                        <span className="block text-xs text-slate-500">{action.desc}</span>
                      </span>
                    </div>
                  ))}
                </div>
              </div>
            );
          case "tip":
            return (
              <p key={i} className="flex items-start gap-2 rounded-xl bg-emerald-50 p-3 text-emerald-900">
                <Lightbulb className="mt-0.5 h-4 w-4 shrink-0" aria-hidden />
                <span><HelpMarkup text={block.text} /></span>
              </p>
            );
          case "warning":
            return (
              <p key={i} className="flex items-start gap-2 rounded-xl bg-amber-50 p-3 text-amber-900">
                <AlertTriangle className="mt-0.5 h-4 w-4 shrink-0" aria-hidden />
                <span><HelpMarkup text={block.text} /></span>
              </p>
            );
          case "faq":
            return (
              <div key={i} className="space-y-2">
                {(block.items ?? []).map((item, j) => (
                  <details key={j} className="group rounded-xl border border-slate-200 px-3 py-2">
                    <summary className="flex cursor-pointer list-none items-center gap-2 font-medium text-slate-900">
                      <span className="transition-transform group-open:rotate-90" aria-hidden>›</span>
                      {item.q}
                    </summary>
                    <p className="mt-2 pl-4"><HelpMarkup text={item.a} /></p>
                  </details>
                ))}
              </div>
            );
          default:
            return null;
        }
      })}
    </div>
  );
}
