import type { Metadata } from "next";
import { HelpCenterPage } from "@/components/help/help-center-page";
import "@/lib/help/curated-loaded";
import { curatedHelpContent } from "@/lib/help/curated-content";
import { helpArticleBySlug, helpArticleStats, listHelpArticles } from "@/lib/help/help-model";
import {
  HELP_HOME_DESCRIPTION,
  HELP_HOME_TITLE,
  helpArticleCanonical,
  helpArticleJsonLd,
  helpArticleTitle,
  jsonLdScript,
} from "@/lib/help/page-head";
import { publicSiteOrigin } from "@/lib/site/config";

type Params = { slug?: string[] };

export const dynamicParams = false;

// Every article gets its own exported page, built from the list without overrides.
export function generateStaticParams(): Params[] {
  return [{ slug: [] }, ...listHelpArticles().map((a) => ({ slug: [a.slug] }))];
}

export async function generateMetadata({ params }: { params: Promise<Params> }): Promise<Metadata> {
  const { slug } = await params;
  const article = slug?.[0] ? helpArticleBySlug(slug[0]) : undefined;
  if (!article) return { title: HELP_HOME_TITLE, description: HELP_HOME_DESCRIPTION, robots: "index, follow" };
  const url = helpArticleCanonical(article, publicSiteOrigin);
  return {
    title: helpArticleTitle(article),
    description: article.summary,
    robots: "index, follow",
    alternates: { canonical: url },
    openGraph: { type: "article", title: helpArticleTitle(article), description: article.summary, url },
  };
}

export default async function Page({ params }: { params: Promise<Params> }) {
  const { slug } = await params;
  const article = slug?.[0] ? helpArticleBySlug(slug[0]) : undefined;
  return (
    <>
      {article ? (
        <script type="application/ld+json" dangerouslySetInnerHTML={{ __html: jsonLdScript(helpArticleJsonLd(article, publicSiteOrigin)) }} />
      ) : null}
      <HelpCenterPage
        slug={slug?.[0]}
        guide={article ? curatedHelpContent.find((entry) => entry.route === article.route) : undefined}
        exportedStats={helpArticleStats()}
      />
    </>
  );
}
