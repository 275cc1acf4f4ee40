import { stripHelpMarkup } from "./help-model";
import type { HelpArticle } from "./types";

export const HELP_HOME_TITLE = "Centru de ajutor LOM — ghiduri pas-cu-pas · Ghid LOM";
export const HELP_HOME_DESCRIPTION =
  "Învață cum folosești LOM: facturare și e-Factura ANAF, CRM, contabilitate, stocuri, e-Transport, HR, transport și agricultură. Ghiduri clare, pas-cu-pas.";

export function helpArticleTitle(article: HelpArticle): string {
  return `${article.title} · Ghid LOM`;
}

/** The article page's address as the public site publishes it. */
export function helpArticleCanonical(article: HelpArticle, origin: string): string {
  return `${origin}/ajutor/${article.slug}/`;
}

/** The structured data of an article page: a TechArticle, plus a FAQPage when it has questions. */
export function helpArticleJsonLd(article: HelpArticle, origin: string): Record<string, unknown> {
  const graph: Record<string, unknown>[] = [
    {
      "@type": "TechArticle",
      headline: article.title,
      description: article.summary,
      inLanguage: "ro-RO",
      url: `${origin}/ajutor/${article.slug}`,
      isPartOf: { "@type": "WebSite", name: "LOM", url: origin },
    },
  ];
  const questions = article.blocks.flatMap((b) => (b.type === "faq" ? (b.items ?? []) : []));
  if (questions.length > 0) {
    graph.push({
      "@type": "FAQPage",
      mainEntity: questions.map((item) => ({
        "@type": "Question",
        name: item.q,
        acceptedAnswer: { "@type": "Answer", text: stripHelpMarkup(item.a) },
      })),
    });
  }
  return { "@context": "https://schema.org", "@graph": graph };
}

/** JSON-LD inside a script element: "<" escaped so no text of an article can close the element. */
export function jsonLdScript(data: unknown): string {
  return JSON.stringify(data).replace(/</g, "\\u003c");
}
