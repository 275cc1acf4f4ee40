import "@/lib/help/curated-loaded";
import { helpExcerpt, retrieveHelpContext } from "@/lib/help/help-model";

export { helpExcerpt };

export const HELP_EXCERPT_COUNT = 3;

/** The best help excerpts for a question, handed to the assistant as its context. */
export function helpContextFor(question: string, count: number = HELP_EXCERPT_COUNT): string[] {
  return retrieveHelpContext(question, count).excerpts;
}
