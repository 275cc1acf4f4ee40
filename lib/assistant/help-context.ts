import { searchHelp, type HelpArticle } from "@/lib/help/help-model";

export const HELP_EXCERPT_COUNT = 3;
const EXCERPT_MAX_CHARS = 1200;

/** The text of an article the assistant reads: title and route, summary, leads, paragraphs, steps and actions. */
export function helpExcerpt(article: HelpArticle): string {
  const lines: string[] = [`# ${article.title} (${article.route})`, article.summary];
  for (const block of article.blocks) {
    if (block.type === "lead" || block.type === "paragraph") lines.push(block.text);
    else if (block.type === "steps") block.items.forEach((item, i) => lines.push(`${i + 1}. ${item.text}`));
    else if (block.type === "actions") block.items.forEach((item) => lines.push(`- ${item.label}: ${item.desc}`));
  }
  return lines.join("\n").replaceAll("**", "").slice(0, EXCERPT_MAX_CHARS);
}

/** The best help excerpts for a question, handed to the assistant as its context. */
export function helpContextFor(question: string, count: number = HELP_EXCERPT_COUNT): string[] {
  return searchHelp(question, count).map((hit) => helpExcerpt(hit.article));
}
