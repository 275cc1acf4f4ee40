import { OpportunityDetailPage } from "@/components/opportunities/OpportunityDetailPage";

// Exported once under "_"; the local server serves it for every opportunity id.
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <OpportunityDetailPage />;
}
