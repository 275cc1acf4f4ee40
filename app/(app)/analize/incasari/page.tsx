import { CollectionsAnalyticsPage } from "@/components/analytics/CollectionsAnalyticsPage";

export default function Page() {
  return <CollectionsAnalyticsPage />;
}
