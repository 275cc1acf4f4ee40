import type { ReactNode } from "react";
import Link from "next/link";
import type { HelpBlock } from "@/lib/help/help-model";

/** Inline markup: **bold** and [label](target); a target starting with "/" is a page of the app. */
function renderMarkup(text: string): ReactNode[] {
  const out: ReactNode[] = [];
  const pattern = /\*\*([^*]+)\*\*|\[([^\]]+)\]\(([^)]+)\)/g;
  let last = 0;
  let key = 0;
  for (let m = pattern.exec(text); m; m = pattern.exec(text)) {
    if (m.index > last) out.push(text.slice(last, m.index));
    if (m[1] !== undefined) out.push(<strong key={key++}>{m[1]}</strong>);
    else if (m[3].startsWith("/")) out.push(<Link key={key++} href={m[3]} className="text-indigo-600 underline">{m[2]}</Link>);
    else out.push(<a key={key++} href={m[3]} target="_blank" rel="noopener noreferrer" className="text-indigo-600 underline">{m[2]}</a>);
    last = m.index + m[0].length;
  }
  if (last < text.length) out.push(text.slice(last));
  return out;
}

/** The body of a help article; unknown block kinds are skipped. */
export function HelpBlocks({ blocks }: { blocks: HelpBlock[] }) {
  return (
    <div className="mt-3 space-y-3 text-sm text-slate-700">
      {blocks.map((block, i) => {
        switch (block.type) {
          case "lead":
            return <p key={i} className="text-slate-800">{renderMarkup(block.text)}</p>;
          case "heading":
            return <h3 key={i} className="pt-2 font-semibold text-slate-900">{block.text}</h3>;
          case "paragraph":
            return <p key={i}>{renderMarkup(block.text)}</p>;
          case "steps":
            return (
              <div key={i}>
                {block.title ? <p className="font-medium text-slate-900">{block.title}</p> : null}
                <ol className="ml-5 list-decimal space-y-1">
                  {block.items.map((s, j) => <li key={j}>{renderMarkup(s.text)}</li>)}
                </ol>
              </div>
            );
          case "actions":
            return (
              <div key={i}>
                {block.title ? <p className="font-medium text-slate-900">{block.title}</p> : null}
                <ul className="space-y-1">
                  {block.items.map((a, j) => (
                    <li key={j}>
                      <span className="font-medium">{a.label}</span>: {a.desc}
                    </li>
                  ))}
                </ul>
              </div>
            );
          case "tip":
            return <p key={i} className="rounded-lg bg-indigo-50 p-3 text-indigo-900">{renderMarkup(block.text)}</p>;
          case "warning":
            return <p key={i} className="rounded-lg bg-amber-50 p-3 text-amber-900">{renderMarkup(block.text)}</p>;
          case "faq":
            return (
              <dl key={i} className="space-y-2">
                {block.items.map((f, j) => (
                  <div key={j}>
                    <dt className="font-medium text-slate-900">{f.q}</dt>
                    <dd>{renderMarkup(f.a)}</dd>
                  </div>
                ))}
              </dl>
            );
          default:
            return null;
        }
      })}
    </div>
  );
}
