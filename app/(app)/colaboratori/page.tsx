import { CollaboratorsPage } from "@/components/projects/CollaboratorsPage";

export default function Page() {
  return <CollaboratorsPage />;
}
