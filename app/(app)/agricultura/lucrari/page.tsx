import { WorksPage } from "@/components/agriculture/WorksPage";

export default function Page() {
  return <WorksPage />;
}
