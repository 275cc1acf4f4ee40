import { TripDetailPage } from "@/components/transport/TripDetailPage";

// Exported once under "_"; the local server serves it for every trip id.
export const dynamicParams = false;
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <TripDetailPage />;
}
